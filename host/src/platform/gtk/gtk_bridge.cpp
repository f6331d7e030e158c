/*
 * Connects the injected scripts to the host through two message handlers. A command message is
 * checked for its origin page and type, passed to `hooks.invoke`, and answered later on the main
 * thread; a link message is launched with the system's default handler if `mayOpenExternally`
 * agrees. installPageScripts registers the handlers and adds the scripts, and it has to run before
 * the first page loads for that page to receive them.
 */
#include <string>

#include "platform/gtk/gtk_parts.h"
#include "page/page_scripts.h"

namespace tovani::gtk {
namespace {

// User data of both message callbacks. The pointers are not owned, so the hooks and the view must
// stay valid while the signals are connected.
struct ScriptState {
  const PageHooks* hooks;
  WebKitWebView* view;
};

// Only the host's own pages may use the commands: a foreign page that ends
// up in the main frame must not read the keyring or use the relay. (Frames
// cannot reach the handler at all: it lives in the host's script world,
// whose bridge script runs in the top frame only.)
bool mainFrameIsOwnPage(const ScriptState& state) {
  const char* uri = webkit_web_view_get_uri(state.view);
  const std::string ownPrefix = state.hooks->scheme + "://app/";
  return uri && std::string_view(uri).starts_with(ownPrefix);
}

// Answers bad calls at once and good ones later. Returning TRUE tells WebKit that the message is
// handled here, also when the reply is still to come.
gboolean onBridgeMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& state = *static_cast<ScriptState*>(data);
  if (!mainFrameIsOwnPage(state) || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "命令只接受来自应用页面的调用");
    return TRUE;
  }
  char* text = jsc_value_to_string(value);
  const std::string message(text);
  g_free(text);
  // The reply and the JavaScript context are needed after this callback returns, so both get an
  // extra reference. The completion must run exactly once, since it gives these references up.
  webkit_script_message_reply_ref(reply);
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  state.hooks->invoke(message, [reply, context](CommandOutcome outcome) {
    // The completion may arrive on a worker thread, while WebKit and JavaScriptCore objects belong
    // to the main thread, so the answer is built there.
    runOnMainThread([reply, context, outcome = std::move(outcome)] {
      if (outcome.ok) {
        // The payload goes back as a JavaScript string holding JSON text, which the page's bridge
        // script parses.
        JSCValue* result = jsc_value_new_string(context, outcome.payload.c_str());
        webkit_script_message_reply_return_value(reply, result);
        g_object_unref(result);
      } else {
        webkit_script_message_reply_return_error_message(reply, outcome.payload.c_str());
      }
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  });
  return TRUE;
}

void onOpenLinkMessage(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  const auto& state = *static_cast<ScriptState*>(data);
  char* address = jsc_value_to_string(value);
  if (address && state.hooks->mayOpenExternally(address)) {
    GtkNative* native = gtk_widget_get_native(GTK_WIDGET(state.view));
    GdkAppLaunchContext* launch =
        gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(native ? GTK_WIDGET(native) : GTK_WIDGET(state.view))));
    // The launch finishes after this function has returned and freed `address`, so the callback
    // gets its own copy for the warning and frees it on success and failure alike.
    g_app_info_launch_default_for_uri_async(
        address, G_APP_LAUNCH_CONTEXT(launch), nullptr,
        [](GObject*, GAsyncResult* result, gpointer uri) {
          GError* error = nullptr;
          if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
            g_warning("cannot open %s: %s", static_cast<char*>(uri), error->message);
            g_error_free(error);
          }
          g_free(uri);
        },
        g_strdup(address));
    g_object_unref(launch);
  }
  g_free(address);
}

// `world` null: the page's own world.
void addScript(WebKitUserContentManager* content, std::string_view source, WebKitUserContentInjectedFrames frames,
               WebKitUserScriptInjectionTime when, const char* world) {
  // A string_view need not end in a null character, which the C interface requires, hence the
  // copies.
  const std::string text(source);
  const std::string ownPages(kOwnPagesPattern);
  // The list ends with a null pointer. Its pattern keeps the script out of documents from other
  // origins, even where frames are included.
  const char* const allowList[] = {ownPages.c_str(), nullptr};
  WebKitUserScript* script = world ? webkit_user_script_new_for_world(text.c_str(), frames, when, world, allowList, nullptr)
                                   : webkit_user_script_new(text.c_str(), frames, when, allowList, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager holds its own reference to the script.
  webkit_user_script_unref(script);
}

}  // namespace

void installPageScripts(WebKitUserContentManager* content, WebKitWebView* view, const PageHooks& hooks) {
  auto* state = new ScriptState{&hooks, view};  // lives as long as the window
  const std::string bridge(kBridgeHandlerName);
  const std::string openLink(kOpenLinkHandlerName);
  const std::string world(kHostScriptWorld);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge.c_str(), world.c_str());
  // The handler's name is the signal detail, here "script-message-with-reply-received::tovani", so
  // a callback receives just the messages of its own handler.
  g_signal_connect(content, ("script-message-with-reply-received::" + bridge).c_str(), G_CALLBACK(onBridgeMessage),
                   state);
  webkit_user_content_manager_register_script_message_handler(content, openLink.c_str(), world.c_str());
  g_signal_connect(content, ("script-message-received::" + openLink).c_str(), G_CALLBACK(onOpenLinkMessage), state);

  // The commands answer only the top-level page; frames get the link opener.
  addScript(content, hooks.pageBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr);
  // Document start puts both halves of the bridge in place before the page's own scripts run, so
  // an early invoke already finds a listener.
  addScript(content, hooks.hostBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str());
  addScript(content, hooks.linkOpeningScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, world.c_str());
}

}  // namespace tovani::gtk
