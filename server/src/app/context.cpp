/*
 * Builds the shared context from the options, wiring each feature's part to the store, provider
 * and media folder held beside it.
 */
#include "app/context.h"

#include "provider/provider_rules.h"

namespace tovani {
namespace {

ProviderLimits providerLimits(const ServerOptions& options) {
  // Filled by position, so the order must match the fields of ProviderLimits.
  return {options.providerConnectTimeout, options.providerFirstByteTimeout, options.providerIdleTimeout,
          options.providerDeadline};
}

}  // namespace

// The parameter hides the member: `this->store` is needed so that references point at the lasting
// copy.
AppContext::AppContext(const ServerOptions& options, Store store, LoginThrottle& loginThrottle,
                       const KeySealer& keySealer, TaskRunner& runner)
    : store(store),
      mediaFolder(mediaFolderOf(options)),
      provider{normalizedBaseUrl(options.providerUrl), providerLimits(options), keySealer, this->store.providers},
      auth{this->store, loginThrottle, options.sessionLifetime},
      ai{this->store, provider},
      media{this->store, mediaFolder},
      tasks{this->store, runner, provider, mediaFolder, ownOrigins(options), options.videoPollInterval} {}

}  // namespace tovani
