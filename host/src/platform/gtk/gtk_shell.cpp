/*
 * Runs the GTK application and builds its one window around a web view. run keeps pointers to the
 * caller's settings and enters the event loop, whose activate signal leads to openMainWindow; that
 * sets up the scheme, session, scripts and downloads before it loads the start address. With
 * automation allowed, the network session comes from WebKit's driver support and the driver is
 * handed the same main view. The closures other threads submit are queued on the main loop.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "page/page_scripts.h"
#include "platform/gtk/gtk_parts.h"

namespace tovani {
namespace gtk {

// The closure is queued even when the caller is already on the main thread, so it does not run
// inside this call. The heap copy carries it across threads and is deleted by the destroy callback
// once the source is gone.
void runOnMainThread(std::function<void()> work) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // Removes the source after one run; otherwise the work would repeat.
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

namespace {

// One object serves one run: the signal callbacks receive `this` as user data, so it must stay
// alive until the event loop ends.
class GtkDesktopShell : public DesktopShell {
 public:
  explicit GtkDesktopShell(ShellOptions options) : options_(options) {}

  int run(const AppIdentity& identity, const WindowConfig& window, const PageHooks& hooks) override {
    // Unlike gtk_init, this returns false when no display can be opened, which lets the caller
    // report the failure.
    if (!gtk_init_check()) {
      // getenv returns null for an unset variable, and a std::string cannot be built from that.
      const char* display = std::getenv("DISPLAY");
      throw ShellStartError(std::string("无法打开显示（DISPLAY=") + (display ? display : "") + "）");
    }
    // These point at the caller's objects, which stay valid because run blocks until the event
    // loop ends.
    identity_ = &identity;
    window_ = &window;
    hooks_ = &hooks;
    g_set_application_name(identity.productName.c_str());
    // Non-unique: a second start opens its own window instead of silently
    // handing over to a running one; the host keeps no shared state.
    GtkApplication* app = gtk_application_new(identity.applicationId.c_str(), G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(onActivate), this);
    // The host takes no options; WebKit's test driver adds "--automation".
    const int status = g_application_run(G_APPLICATION(app), 0, nullptr);
    g_object_unref(app);
    return status;
  }

 private:
  static void onActivate(GtkApplication* app, gpointer data) {
    static_cast<GtkDesktopShell*>(data)->openMainWindow(app);
  }

  void openMainWindow(GtkApplication* app) {
    WebKitWebContext* context = webkit_web_context_new();
    // The scheme has to be known to the context before the start address is loaded from it.
    registerPageScheme(context, *hooks_);
    WebKitNetworkSession* session = options_.allowAutomation ? networkSessionForAutomation(context) : ownNetworkSession();

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The context, session, content manager and automation flag can be set just at construction,
    // so they are passed as properties here.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session", session,
                                              "settings", settings, "user-content-manager", content,
                                              "is-controlled-by-automation", options_.allowAutomation, nullptr));
    if (!view) throw ShellStartError("无法创建网页视图");
    // Scripts and handlers are in place before the load below, so the first document already gets
    // them.
    installPageScripts(content, view, *hooks_);
    if (options_.reportFirstPaint) reportFirstPaint(settings, content);
    handleDownloads(session, view);
    // The driver's request for a view is answered from this field.
    mainView_ = view;

    // A window tied to the application keeps the event loop running; when it is destroyed,
    // g_application_run can return.
    GtkWidget* main = gtk_application_window_new(app);
    gtk_window_set_title(GTK_WINDOW(main), window_->title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(main), window_->width, window_->height);
    gtk_widget_set_size_request(main, window_->minWidth, window_->minHeight);
    gtk_widget_set_name(main, window_->label.c_str());
    gtk_window_set_child(GTK_WINDOW(main), GTK_WIDGET(view));
    installEditingShortcuts(main);
    // window.close() or the test driver closing the page closes the window.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_window_destroy), main);
    webkit_web_view_load_uri(view, window_->startAddress.c_str());
    gtk_window_present(GTK_WINDOW(main));
    // Gives the page the keyboard from the start, without a first click.
    gtk_widget_grab_focus(GTK_WIDGET(view));

    // The view holds its own references, so the ones created here are dropped.
    g_object_unref(content);
    g_object_unref(settings);
    // The session from ownNetworkSession is ours to release; the automation session belongs to the
    // context and must not be released here.
    if (!options_.allowAutomation) g_object_unref(session);
    g_object_unref(context);  // kept alive by the view
  }

  // For the start-up benchmark: the page's first contentful paint goes to
  // standard output (see firstPaintReportScript).
  static void reportFirstPaint(WebKitSettings* settings, WebKitUserContentManager* content) {
    // The script reports through console.log, so console messages have to reach standard output.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    const std::string source(firstPaintReportScript());
    // The null lists set no address limits, and the script runs in the page's own world.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }

  WebKitNetworkSession* ownNetworkSession() const {
    // Data and cache get a directory named after the application id: "org.example.app" usually
    // means ~/.local/share/org.example.app. A changed id would start with empty storage.
    char* data = g_build_filename(g_get_user_data_dir(), identity_->applicationId.c_str(), nullptr);
    char* cache = g_build_filename(g_get_user_cache_dir(), identity_->applicationId.c_str(), nullptr);
    WebKitNetworkSession* session = webkit_network_session_new(data, cache);
    g_free(data);
    g_free(cache);
    return session;
  }

  // Under WebKit's WebDriver the driver's session hands out our main view.
  WebKitNetworkSession* networkSessionForAutomation(WebKitWebContext* context) {
    // Automation must be allowed on the context before a driver can start a session.
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), this);
    return webkit_web_context_get_network_session_for_automation(context);
  }

  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* self = static_cast<GtkDesktopShell*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->identity_->applicationId.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // Numbers that cannot be read stay 0: "1.4" gives 1, 4, 0 and "1.4.2-beta" gives 1, 4, 2.
    std::sscanf(self->identity_->version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // Without this handler the driver would have no view to control.
    g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationWantsView), self);
  }

  static WebKitWebView* onAutomationWantsView(WebKitAutomationSession*, gpointer data) {
    return static_cast<GtkDesktopShell*>(data)->mainView_;
  }

  ShellOptions options_;
  const AppIdentity* identity_ = nullptr;
  const WindowConfig* window_ = nullptr;
  const PageHooks* hooks_ = nullptr;
  // Not owned: the window holds the view, and this stays null until openMainWindow has created it.
  WebKitWebView* mainView_ = nullptr;
};

}  // namespace
}  // namespace gtk

// Creates the object without touching the display; a missing one shows up in run.
std::unique_ptr<DesktopShell> createDesktopShell(const ShellOptions& options) {
  return std::make_unique<gtk::GtkDesktopShell>(options);
}

}  // namespace tovani
