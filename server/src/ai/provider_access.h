#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "provider/key_sealer.h"
#include "provider/provider_client.h"
#include "storage/provider_store.h"
#include "storage/store.h"
#include "util/stop_signal.h"

namespace tovani {

// What an AI operation needs of one user: a client bound to the configured
// provider with the user's key, and the user's model choices.
struct ProviderAccess {
  ProviderClient client;
  ProviderModels models;
};

// How this service reaches the provider for its users: the configured address
// and limits, and the keys and model choices the users saved.
struct ProviderSetup {
  std::string baseUrl;  // normalised; empty when no address is configured
  ProviderLimits limits;
  const KeySealer& keySealer;
  ProviderStore& userSettings;
};

// What the routes that call the provider work with.
struct AiContext {
  Store& store;
  const ProviderSetup& provider;
};

// Throws ApiError with the message the user needs when no key is saved or
// no provider address is configured. Calls end at once when `stop` stops.
ProviderAccess providerAccess(const ProviderSetup& provider, std::string_view userId, const StopSignal* stop = nullptr);

enum class ModelKind { Chat, Image, Video };

// The models to try for one kind, main first; a model the client asked for
// goes in front. Throws when none is chosen.
std::vector<std::string> modelsToTry(const ProviderModels& models, ModelKind kind, std::string_view requested = "");

// Runs `attempt(client, model)` with each model in turn until one succeeds,
// all of them within one deadline. When every model fails, the main model's
// failure is the one reported, since that is the choice the user made; a note
// says that the backups failed too.
template <typename Attempt>
auto withFallback(const ProviderClient& client, const std::vector<std::string>& models, Attempt attempt) {
  const ProviderClient bounded = client.until(outbound::Clock::now() + client.limits().deadline);
  std::optional<ProviderError> mainFailure;
  for (std::size_t index = 0;; ++index) {
    try {
      return attempt(bounded, models[index]);
    } catch (const ProviderError& error) {
      if (!mainFailure) mainFailure = error;
      const bool stopped = bounded.stopSignal() && bounded.stopSignal()->stopped();
      const bool another = error.tryAnotherModel() && index + 1 < models.size() && !bounded.outOfTime() && !stopped;
      if (another) continue;
      if (index == 0 || stopped) throw;
      throw mainFailure->withBackupsFailed();
    }
  }
}

}  // namespace tovani
