/*
 * Answers chat requests in two ways: as one JSON reply, or as an event stream relayed piece by
 * piece. Both handlers identify the caller first and then read the body, so an unauthenticated
 * request is refused before its JSON is parsed. generateText runs inside providerRoute, which
 * supplies the stop signal and turns a ProviderError into a reply; streamText handles both itself
 * within its stream callback.
 */
#include "ai/text_routes.h"

#include "ai/chat_completion.h"
#include "ai/chat_request.h"
#include "ai/chat_stream.h"
#include "ai/provider_route.h"
#include "auth/authenticate.h"
#include "util/json_fields.h"

namespace tovani {
namespace {

Reply generateText(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const ChatAnswer answer =
      completeChat(providerAccess(context.provider, caller.user.id, request.clientGone), requireObject(body));
  json::object message{{"role", "assistant"}, {"content", answer.text}};
  json::object choice{{"index", 0}, {"message", std::move(message)}, {"finish_reason", "stop"}};
  return Reply::json(json::object{{"model", answer.model}, {"choices", json::array{std::move(choice)}}});
}

Reply streamText(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  json::value body = parseJson(request.body);
  requireObject(body);
  // No stop signal is passed here, unlike in generateText: the one to watch belongs to the sink,
  // which exists once streaming starts.
  ProviderAccess access = providerAccess(context.provider, caller.user.id);
  std::vector<std::string> models = modelsToTry(access.models, ModelKind::Chat);
  // A conversation that cannot be sent is refused before the stream begins.
  chatCompletionBody(body.as_object(), models.front(), true);
  return Reply::streamed("text/event-stream; charset=utf-8",
                         [client = std::move(access.client), models = std::move(models),
                          body = std::move(body)](StreamSink& sink) mutable {
                           // Must precede the relay, so that provider calls end when the reader
                           // leaves.
                           client.stopWhen(&sink.clientGone());
                           try {
                             relayChatStream(client, models, body.as_object(), sink);
                           } catch (const ProviderError& error) {
                             // The reply has already been returned by now, so the failure is
                             // reported through the sink.
                             sink.fail(error.reply());
                           }
                         });
}

}  // namespace

void addTextRoutes(Router& router, AiContext& context) {
  router.add("POST", "/ai/text", providerRoute(context, generateText));
  router.add("POST", "/ai/text/stream", withContext(context, streamText));
}

}  // namespace tovani
