#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/command_dispatcher.h"
#include "platform/keyring.h"

namespace tovani {

struct AppIdentity {
  std::string productName;
  std::string applicationId;
  std::string version;
};

struct WindowConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int minWidth = 0;
  int minHeight = 0;
  std::string startAddress;  // on the own scheme, e.g. "tovani://app/index.html"
};

struct SchemeReply {
  int status = 200;
  std::string mediaType;
  std::string bytes;
};

// What the platform-free host gives a backend. The backend calls these on
// its main thread; `invoke`'s completion may arrive on any thread and the
// backend must hand it back to its main thread before answering the page.
struct PageHooks {
  std::string scheme;  // "tovani"; pages live under scheme://app/
  std::function<SchemeReply(std::string_view path)> serve;
  std::function<void(std::string_view messageJson, CommandDone done)> invoke;
  // Called with the address of an intercepted link; true when the backend
  // should open it with the system's default handler.
  std::function<bool(std::string_view address)> mayOpenExternally;
  // Where each script goes is in page/page_scripts.h.
  std::string_view pageBridgeScript;
  std::string_view hostBridgeScript;
  std::string_view linkOpeningScript;
};

// Thrown when the window or the web view cannot be created.
class ShellStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One platform backend (GTK 4 + WebKitGTK here; a WKWebView backend would
// sit beside it). A backend provides: the window, the web view with the own
// scheme answered by `serve`, the injected scripts, the command bridge with
// reply (message handler "tovani"), the open-link handler ("tovaniOpenLink")
// opening addresses with the system's default handler, both handlers visible
// only to the host's own script world, and the web view's
// services (file chooser, dialogs, drag and drop, clipboard, editing
// shortcuts, downloads through a native save dialog).
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // Runs the event loop until the last window closes; returns the exit status.
  virtual int run(const AppIdentity& identity, const WindowConfig& window, const PageHooks& hooks) = 0;
};

struct ShellOptions {
  // Lets WebKit's WebDriver drive the window; only for the host's own tests.
  bool allowAutomation = false;
  // Prints the page's first paint time; only for the start-up benchmark.
  bool reportFirstPaint = false;
};

std::unique_ptr<DesktopShell> createDesktopShell(const ShellOptions& options);
std::unique_ptr<Keyring> createSystemKeyring(const AppIdentity& identity);

}  // namespace tovani
