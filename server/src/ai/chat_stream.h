#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "http/reply.h"
#include "provider/provider_client.h"

namespace tovani {

// Relays the provider's streamed chat answer to the client as "data:" lines
// holding {"text": piece}. Until the first piece of text a backup model may
// still step in, and a failure throws a ProviderError the caller answers with
// its own status. After it, only an answer the provider finished ends with
// "data: [DONE]"; one that broke off ends with a line holding {"error": why},
// so the client keeps what it has and knows that it is not all.
void relayChatStream(const ProviderClient& client, const std::vector<std::string>& models,
                     const boost::json::object& request, StreamSink& sink);

}  // namespace tovani
