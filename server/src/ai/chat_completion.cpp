#include "ai/chat_completion.h"

#include "ai/chat_request.h"

namespace tovani {

ChatAnswer completeChat(const ProviderAccess& access, const boost::json::object& request) {
  const auto models = modelsToTry(access.models, ModelKind::Chat);
  ChatAnswer answer = withFallback(access.client, models, [&](const ProviderClient& client, const std::string& model) {
    const auto reply = client.postJson("/chat/completions", chatCompletionBody(request, model, false));
    if (const auto text = completionText(reply); text && !text->empty()) return ChatAnswer{model, *text};
    // A success body may carry the provider's error in place of an answer.
    if (const auto reason = providerReason(reply); !reason.empty()) throw reportedFailure(reason);
    // An empty answer from one model is worth asking the next one.
    throw emptyAnswer();
  });
  // The caller may have left while the answer was on its way: nothing is made of it then.
  access.client.throwIfStopped();
  return answer;
}

}  // namespace tovani
