#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "http/reply.h"
#include "http/request.h"

namespace tovani {

using Handler = std::function<Reply(Request&)>;

// How large a body a route takes. Anything beyond the small size is read only
// from a signed-in caller, and the large size only where files travel.
enum class BodySize { Small, Json, Large };

struct RouteOptions {
  BodySize body = BodySize::Json;
  // The pool of threads that runs the handler; empty for the ordinary one.
  std::string lane;
};

// Maps method and path patterns such as "/projects/{id}/export" to handlers.
// A "{name}" segment matches one non-empty path segment, percent-decoded.
class Router {
 public:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;
    RouteOptions options;
  };

  // What a request's method and path lead to: a route, or the status that
  // answers it (404 for an unknown path, 405 when only other methods exist).
  struct Match {
    const Route* route = nullptr;
    std::map<std::string, std::string> params;
    int status = 404;
  };

  void add(std::string method, std::string pattern, Handler handler, RouteOptions options = {});

  Match match(std::string_view method, std::string_view path) const;

  // Replaces each handler added so far with what `layer` makes of it, for
  // rules that hold across routes (given the route's method).
  void wrapHandlers(const std::function<Handler(const std::string& method, Handler handler)>& layer);

  // Fills request.params and returns the handler. Throws ApiError 404 for an
  // unknown path and 405 when the path exists for other methods only.
  const Handler& resolve(Request& request) const;

 private:
  std::vector<Route> routes_;
};

std::vector<std::string_view> splitPath(std::string_view path);

// Adapts a plain function taking the routes' shared context to a Handler.
template <typename Context>
Handler withContext(Context& context, Reply (*handler)(Context&, Request&)) {
  return [&context, handler](Request& request) { return handler(context, request); };
}

}  // namespace tovani
