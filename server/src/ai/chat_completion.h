#pragma once

#include <boost/json.hpp>
#include <string>

#include "ai/provider_access.h"

namespace tovani {

struct ChatAnswer {
  std::string model;  // the model that answered
  std::string text;
};

// One chat completion with the user's chat models, main first, then backups.
// `request` has the client's shape (`prompt`/`system` or `messages`).
ChatAnswer completeChat(const ProviderAccess& access, const boost::json::object& request);

}  // namespace tovani
