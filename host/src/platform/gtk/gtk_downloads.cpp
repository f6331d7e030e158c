/*
 * Turns responses that the window should not display into downloads and asks the user where to
 * save them. The policy callback converts the response, the session then reports a started
 * download, and the destination callback opens a save dialog whose answer sets the path or
 * cancels. The dialog is asynchronous, so a heap-allocated SaveChoice carries the download from
 * the destination callback to the answer.
 */
#include <string_view>

#include "platform/gtk/gtk_parts.h"

namespace tovani::gtk {
namespace {

bool isMediaType(std::string_view type) {
  return type.starts_with("image/") || type.starts_with("video/") || type.starts_with("audio/") ||
         type.starts_with("model/");
}

bool isAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  // A response that did not come over HTTP has no headers and so is no attachment.
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  // Compares ten letters regardless of case: "Attachment; filename=a.png" matches, "inline" does
  // not.
  return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

// A media address opened in the main frame (a download link to a service
// file) would replace the application with the bare file: save it instead.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // FALSE leaves navigation and new-window decisions to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
  const char* mime = webkit_uri_response_get_mime_type(response);
  // An image/png opened as the page itself counts; the same picture inside an img element is not
  // the main resource and is still shown. Addresses on the own scheme are left out, so bundled
  // media can be displayed.
  const bool mainFrameMedia = webkit_response_policy_decision_is_main_frame_main_resource(responseDecision) &&
                              mime && isMediaType(mime) &&
                              !g_str_has_prefix(webkit_uri_response_get_uri(response), "tovani:");
  // Just the first condition is tied to the main frame: an attachment or an unsupported type is
  // also saved when it was loaded in a frame.
  if (mainFrameMedia || isAttachment(response) || !webkit_response_policy_decision_is_mime_type_supported(responseDecision)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  return FALSE;
}

// Holds one reference to the download and one to the dialog until onSaveChosen releases both.
struct SaveChoice {
  WebKitDownload* download;
  GtkFileChooserNative* dialog;
};

void onSaveChosen(GtkNativeDialog* dialog, int answer, gpointer data) {
  auto* choice = static_cast<SaveChoice*>(data);
  // A refusal and a chosen file without a local path both leave `path` null, which cancels the
  // download.
  GFile* file = answer == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)) : nullptr;
  char* path = file ? g_file_get_path(file) : nullptr;
  if (path) {
    webkit_download_set_allow_overwrite(choice->download, TRUE);  // the dialog already asked
    webkit_download_set_destination(choice->download, path);
  } else {
    webkit_download_cancel(choice->download);
  }
  g_free(path);
  if (file) g_object_unref(file);
  // The choice ends here on both branches, so the dialog may answer just once.
  g_object_unref(choice->download);
  g_object_unref(choice->dialog);
  delete choice;
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  // Without a view or a window around it, the dialog opens without a parent.
  GtkRoot* root = view ? gtk_widget_get_root(GTK_WIDGET(view)) : nullptr;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      "保存文件", root ? GTK_WINDOW(root) : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "保存", "取消");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The user's download folder may not be configured; the home directory then serves as the
  // starting point.
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  GFile* start = g_file_new_for_path(folder ? folder : g_get_home_dir());
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start, nullptr);
  g_object_unref(start);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggestedName && *suggestedName ? suggestedName : "download");
  // The extra reference keeps the download alive while the dialog is open.
  auto* choice = new SaveChoice{WEBKIT_DOWNLOAD(g_object_ref(download)), dialog};
  g_signal_connect(dialog, "response", G_CALLBACK(onSaveChosen), choice);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return TRUE;  // the destination is set when the dialog answers
}

void onDownloadFailed(WebKitDownload* download, GError* error, gpointer) {
  // Cancelling in the save dialog also arrives as a failure, but it is an expected outcome and is
  // not logged.
  if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
    g_warning("download of %s failed: %s", webkit_uri_request_get_uri(webkit_download_get_request(download)),
              error->message);
  }
}

void onDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(onDownloadFailed), nullptr);
}

}  // namespace

void handleDownloads(WebKitNetworkSession* session, WebKitWebView* view) {
  // The session signal covers downloads however they began, including those that onDecidePolicy
  // creates.
  g_signal_connect(session, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
}

}  // namespace tovani::gtk
