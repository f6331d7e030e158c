// Entry point of the desktop host: one window showing the embedded front end.
#include <cstdlib>
#include <iostream>

#include "app/host_app.h"
#include "app/identity.h"

int main() {
  using namespace tovani;
  const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
  try {
    const AppIdentity identity = appIdentity();
    auto keyring = createSystemKeyring(identity);
    HostApp app(embeddedAssets(), cloudOriginSetting(environment), *keyring);
    auto shell = createDesktopShell({.allowAutomation = testAutomationRequested(environment),
                                     .reportFirstPaint = firstPaintReportRequested(environment)});
    // Leaving this scope ends the relay exchanges and keyring calls that
    // are still running (see ~HostApp).
    return shell->run(identity, mainWindowConfig(), app.hooks());
  } catch (const std::exception& error) {
    std::cerr << "启动Tovani失败：" << error.what() << std::endl;
    return EXIT_FAILURE;
  }
}
