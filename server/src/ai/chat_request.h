#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// The provider's chat completions body for a client's /ai/text request: either
// `prompt` with an optional `system`, or a conversation in `messages`, with
// `temperature` and `maxTokens` passed on when given. Throws a 400 ApiError
// when there is nothing to answer.
boost::json::object chatCompletionBody(const boost::json::object& request, std::string_view model, bool stream);

// The answer text of a chat completion, or nullopt when it carries none.
std::optional<std::string> completionText(const boost::json::value& answer);

// The new text of one streamed chunk ("data:" payload); nullopt for chunks
// without text, such as the final "[DONE]" or a role announcement.
std::optional<std::string> streamedDelta(std::string_view payload);

}  // namespace tovani
