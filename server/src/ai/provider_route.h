#pragma once

#include "ai/provider_access.h"
#include "http/router.h"

namespace tovani {

// A route whose work waits on the model provider. It runs on the long-work
// pool rather than the request pool; the request's `clientGone` is set, so the
// provider calls it hands that signal end at once when the caller goes away;
// and a provider failure is answered with its own status and headers.
Handler providerRoute(AiContext& context, Reply (*handler)(AiContext&, Request&));

}  // namespace tovani
