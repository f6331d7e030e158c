#include "ai/provider_route.h"

#include "provider/provider_failure.h"

namespace tovani {

Handler providerRoute(AiContext& context, Reply (*handler)(AiContext&, Request&)) {
  return [&context, handler](Request& request) {
    // The connection waits for the deferred work to end, so the request outlives it.
    return Reply::deferred([&context, handler, &request](const StopSignal& clientGone) {
      request.clientGone = &clientGone;
      try {
        return handler(context, request);
      } catch (const ProviderError& error) {
        return error.reply();
      }
    });
  };
}

}  // namespace tovani
