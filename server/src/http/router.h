#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "http/reply.h"
#include "http/request.h"

namespace tovani {

using Handler = std::function<Reply(Request&)>;

// Maps method and path patterns such as "/projects/{id}/export" to handlers.
// A "{name}" segment matches one non-empty path segment, percent-decoded.
class Router {
 public:
  void add(std::string method, std::string pattern, Handler handler);

  // Replaces each handler added so far with what `layer` makes of it, for
  // rules that hold across routes (given the route's method).
  void wrapHandlers(const std::function<Handler(const std::string& method, Handler handler)>& layer);

  // Fills request.params and returns the handler. Throws ApiError 404 for an
  // unknown path and 405 when the path exists for other methods only.
  const Handler& resolve(Request& request) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;
  };
  std::vector<Route> routes_;
};

std::vector<std::string_view> splitPath(std::string_view path);

// Adapts a plain function taking the routes' shared context to a Handler.
template <typename Context>
Handler withContext(Context& context, Reply (*handler)(Context&, Request&)) {
  return [&context, handler](Request& request) { return handler(context, request); };
}

}  // namespace tovani
