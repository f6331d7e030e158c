#pragma once

#include <span>
#include <string>

#include "assets/asset_server.h"
#include "bridge/command_dispatcher.h"
#include "platform/desktop_shell.h"
#include "relay/cloud_relay.h"
#include "relay/proxy_choice.h"
#include "runtime/worker_pool.h"

namespace tovani {

// Everything of the host that is the same on every platform: the asset
// table, the commands and their worker threads, offered to a backend as hooks.
class HostApp {
 public:
  HostApp(std::span<const EmbeddedAsset> assets, const std::string& cloudOrigin, Keyring& keyring);
  // Ends running relay exchanges and keyring calls instead of waiting for
  // them: once the window is gone nobody is left to receive their answers.
  ~HostApp();

  PageHooks hooks() const;
  const CommandDispatcher& commands() const { return dispatcher_; }

 private:
  AssetServer assets_;
  Keyring& keyring_;
  CloudRelay relay_;
  // Declared after what their work uses, so they are joined before it goes.
  WorkerPool relayLane_;
  WorkerPool keyringLane_;
  CommandDispatcher dispatcher_;
};

// The cloud origin is the build setting; the host's own window test may point
// it at a service on a free port, but only with TOVANI_TEST_AUTOMATION=1.
std::string cloudOriginSetting(const EnvironmentLookup& environment);
bool testAutomationRequested(const EnvironmentLookup& environment);
// TOVANI_TEST_REPORT_PAINT=1: the start-up benchmark's switch.
bool firstPaintReportRequested(const EnvironmentLookup& environment);

}  // namespace tovani
