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

// What one "data:" payload of a streamed chat answer says.
struct StreamEvent {
  enum class Kind {
    Text,        // `text` is the next piece of the answer
    Done,        // the provider's end marker: the answer is complete
    Error,       // the provider reports a failure; `text` is its reason, maybe empty
    Nothing,     // a chunk without text, such as a role announcement
    Unreadable,  // not JSON
  };
  Kind kind = Kind::Nothing;
  std::string text;
};

StreamEvent readStreamPayload(std::string_view payload);

}  // namespace tovani
