#include "ai/text_routes.h"

#include <iostream>

#include "ai/chat_completion.h"
#include "ai/chat_request.h"
#include "auth/authenticate.h"
#include "outbound/sse_reader.h"
#include "util/json_fields.h"

namespace tovani {
namespace {

Reply generateText(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const ChatAnswer answer = completeChat(providerAccess(context, caller.user.id), requireObject(body));
  json::object message{{"role", "assistant"}, {"content", answer.text}};
  json::object choice{{"index", 0}, {"message", std::move(message)}, {"finish_reason", "stop"}};
  return Reply::json(json::object{{"model", answer.model}, {"choices", json::array{std::move(choice)}}});
}

// The provider's event stream, read up to where its text begins.
struct OpenedStream {
  std::unique_ptr<outbound::StreamingCall> call;
  outbound::SseReader reader;
  std::vector<std::string> firstPieces;
};

// Pulls payloads until the first one with text; false when the stream ended without any.
bool readUntilText(OpenedStream& opened) {
  while (opened.firstPieces.empty()) {
    const auto bytes = opened.call->next();
    const auto payloads = bytes ? opened.reader.feed(*bytes) : opened.reader.finish();
    for (const auto& payload : payloads) {
      if (auto piece = streamedDelta(payload)) opened.firstPieces.push_back(std::move(*piece));
    }
    if (!bytes) break;
  }
  return !opened.firstPieces.empty();
}

std::string textLine(const std::string& piece) {
  return "data: " + toJsonText(json::object{{"text", piece}}) + "\n\n";
}

Reply streamText(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const ProviderAccess access = providerAccess(context, caller.user.id);
  // Everything up to the first piece of text may still fail with a proper
  // status, and a backup model may still step in.
  auto opened = std::make_shared<OpenedStream>(withFallback(modelsToTry(access.models, ModelKind::Chat),
                                                            [&](const std::string& model) {
    OpenedStream attempt{access.client.openStream("/chat/completions", chatCompletionBody(fields, model, true)), {}, {}};
    try {
      if (!readUntilText(attempt)) throw ProviderError("模型没有返回有效内容", true);
    } catch (const outbound::TransferError& error) {
      throw unreachable(error);
    }
    return attempt;
  }));

  return Reply::streamed("text/event-stream; charset=utf-8", [opened](StreamSink& sink) {
    for (const auto& piece : opened->firstPieces) {
      if (!sink.write(textLine(piece))) return;
    }
    try {
      while (const auto bytes = opened->call->next()) {
        for (const auto& payload : opened->reader.feed(*bytes)) {
          if (auto piece = streamedDelta(payload); piece && !sink.write(textLine(*piece))) return;
        }
      }
      for (const auto& payload : opened->reader.finish()) {
        if (auto piece = streamedDelta(payload); piece && !sink.write(textLine(*piece))) return;
      }
    } catch (const outbound::TransferError& error) {
      // The status is long sent; ending the stream early is all that is left.
      std::cerr << "tovani-server: text stream broke off: " << error.what() << std::endl;
      return;
    }
    sink.write("data: [DONE]\n\n");
  });
}

}  // namespace

void addTextRoutes(Router& router, AppContext& context) {
  router.add("POST", "/ai/text", withContext(context, generateText));
  router.add("POST", "/ai/text/stream", withContext(context, streamText));
}

}  // namespace tovani
