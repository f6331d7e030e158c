#include "ai/chat_completion.h"

#include "ai/chat_request.h"

namespace tovani {

ChatAnswer completeChat(const ProviderAccess& access, const boost::json::object& request) {
  const auto models = modelsToTry(access.models, ModelKind::Chat);
  return withFallback(models, [&](const std::string& model) {
    const auto answer = access.client.postJson("/chat/completions", chatCompletionBody(request, model, false));
    const auto text = completionText(answer);
    // An empty answer from one model is worth asking the next one.
    if (!text || text->empty()) throw ProviderError("模型没有返回有效内容", true);
    return ChatAnswer{model, *text};
  });
}

}  // namespace tovani
