#pragma once

// The pieces of the GTK 4 + WebKitGTK 6.0 backend, wired by gtk_shell.cpp.
#include <webkit/webkit.h>

#include <functional>

#include "platform/desktop_shell.h"

namespace tovani::gtk {

// Runs `work` on the GTK main thread (from any thread).
void runOnMainThread(std::function<void()> work);

// Serves `hooks.scheme`://app/… from the embedded table; the scheme is a
// secure context with CORS, so both pages share the origin tovani://app.
void registerPageScheme(WebKitWebContext* context, const PageHooks& hooks);

// Injects the bridge and link scripts and answers their messages.
void installPageScripts(WebKitUserContentManager* content, WebKitWebView* view, const PageHooks& hooks);

// Page downloads go to a file the user picks in a native save dialog;
// media addresses opened in the main frame are downloaded, not shown.
void handleDownloads(WebKitNetworkSession* session, WebKitWebView* view);

// Undo and redo shortcuts for the page's text fields.
void installEditingShortcuts(GtkWidget* window);

}  // namespace tovani::gtk
