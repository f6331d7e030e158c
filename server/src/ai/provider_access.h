#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/context.h"
#include "provider/provider_client.h"
#include "storage/provider_store.h"

namespace tovani {

// What an AI operation needs of one user: a client bound to the configured
// provider with the user's key, and the user's model choices.
struct ProviderAccess {
  ProviderClient client;
  ProviderModels models;
};

// Throws ApiError with the message the user needs when no key is saved or
// no provider address is configured.
ProviderAccess providerAccess(AppContext& context, std::string_view userId);

enum class ModelKind { Chat, Image, Video };

// The models to try for one kind, main first; a model the client asked for
// goes in front. Throws when none is chosen.
std::vector<std::string> modelsToTry(const ProviderModels& models, ModelKind kind, std::string_view requested = "");

// Runs `attempt` with each model in turn until one succeeds; a failure that
// another model cannot mend, or the last one, is thrown as it is.
template <typename Attempt>
auto withFallback(const std::vector<std::string>& models, Attempt attempt) {
  for (std::size_t index = 0;; ++index) {
    try {
      return attempt(models[index]);
    } catch (const ProviderError& error) {
      if (!error.tryAnotherModel() || index + 1 == models.size()) throw;
    }
  }
}

}  // namespace tovani
