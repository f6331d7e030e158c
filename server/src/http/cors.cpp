/*
 * Answers cross-origin requests from a fixed list of origins, which must match exactly, including
 * scheme and port.
 */
#include "http/cors.h"

#include <algorithm>

namespace tovani {

CorsPolicy::CorsPolicy(std::vector<std::string> allowedOrigins) : allowed_(std::move(allowedOrigins)) {}

bool CorsPolicy::allows(std::string_view origin) const {
  return std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

void CorsPolicy::decorate(Reply& reply, std::string_view origin) const {
  if (!allows(origin)) return;
  reply.header("Access-Control-Allow-Origin", std::string(origin));
  // The reply names a single origin, so caches are told not to reuse it for a page from another.
  reply.header("Vary", "Origin");
  reply.header("Access-Control-Expose-Headers", "Content-Length, Content-Range, Accept-Ranges, ETag");
}

Reply CorsPolicy::preflight(std::string_view origin) const {
  Reply reply;
  reply.status = 204;
  // An origin off the list still gets a 204, but without the headers the browser looks for, so the
  // browser does not send the real request.
  if (allows(origin)) {
    decorate(reply, origin);
    reply.header("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, DELETE, OPTIONS");
    reply.header("Access-Control-Allow-Headers", "Authorization, Content-Type, Range, Idempotency-Key, X-Tovani-Session");
    reply.header("Access-Control-Max-Age", "600");
  }
  return reply;
}

}  // namespace tovani
