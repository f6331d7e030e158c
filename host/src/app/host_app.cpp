#include "app/host_app.h"

#include "app/identity.h"
#include "bridge/cloud_request_command.h"
#include "bridge/credential_commands.h"
#include "page/page_scripts.h"
#include "relay/cloud_address.h"

namespace tovani {
namespace {

// Relay calls block for a whole exchange; enough threads that a page loading
// several things at once does not queue behind one slow answer.
constexpr std::size_t kRelayThreads = 8;
// One thread keeps keyring calls in the order the page made them (a sign-in
// stores the token, the next start reads it).
constexpr std::size_t kKeyringThreads = 1;

}  // namespace

HostApp::HostApp(std::span<const EmbeddedAsset> assets, const std::string& cloudOrigin, Keyring& keyring)
    : assets_(assets),
      keyring_(keyring),
      relay_(cloudApiRoot(cloudOrigin)),
      relayLane_(kRelayThreads),
      keyringLane_(kKeyringThreads) {
  dispatcher_.add("cloud_request", cloudRequestCommand(relay_), relayLane_);
  addCredentialCommands(dispatcher_, keyring, keyringLane_);
}

HostApp::~HostApp() {
  relay_.stop();
  keyring_.cancelPending();
}

PageHooks HostApp::hooks() const {
  return PageHooks{
      .scheme = std::string(kPageScheme),
      .serve =
          [this](std::string_view path) {
            try {
              if (auto asset = assets_.serve(path)) return SchemeReply{200, asset->mediaType, std::move(asset->bytes)};
              return SchemeReply{404, "text/plain", "Not Found"};
            } catch (const std::exception& error) {
              // A corrupt entry fails that one request, not the application.
              return SchemeReply{500, "text/plain", error.what()};
            }
          },
      .invoke = [this](std::string_view message, CommandDone done) { dispatcher_.invokeMessage(message, std::move(done)); },
      .mayOpenExternally = isExternalLinkAddress,
      .pageBridgeScript = pageBridgeScript(),
      .hostBridgeScript = hostBridgeScript(),
      .linkOpeningScript = linkOpeningScript(),
  };
}

bool testAutomationRequested(const EnvironmentLookup& environment) {
  const char* flag = environment("TOVANI_TEST_AUTOMATION");
  return flag && std::string_view(flag) == "1";
}

bool firstPaintReportRequested(const EnvironmentLookup& environment) {
  const char* flag = environment("TOVANI_TEST_REPORT_PAINT");
  return flag && std::string_view(flag) == "1";
}

std::string cloudOriginSetting(const EnvironmentLookup& environment) {
  if (testAutomationRequested(environment)) {
    const char* origin = environment("TOVANI_TEST_CLOUD_ORIGIN");
    if (origin && *origin) return origin;
  }
  return TOVANI_REMOTE_BACKEND_ORIGIN;
}

}  // namespace tovani
