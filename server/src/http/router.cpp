/*
 * Finds the handler for a method and path by comparing path segments with each route in the order
 * added. Both match and resolve use the same search; resolve turns its 404 or 405 into an
 * ApiError. Pointers and references they hand out point into routes_, so add no routes while one
 * is in use.
 */
#include "http/router.h"

#include <map>

#include "http/url.h"
#include "util/api_error.h"

namespace tovani {
namespace {

bool isParameter(std::string_view segment) {
  // "{}" has only two characters, so it counts as literal text.
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Matches one route against the path segments; fills params on success.
bool matches(const std::vector<std::string>& pattern, const std::vector<std::string_view>& path,
             std::map<std::string, std::string>& params) {
  if (pattern.size() != path.size()) return false;
  std::map<std::string, std::string> found;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (isParameter(pattern[i])) {
      // Decoding comes after splitting, so "a%2Fb" stays one segment and gives the value "a/b".
      auto decoded = percentDecode(path[i]);
      if (!decoded || decoded->empty()) return false;
      found.emplace(pattern[i].substr(1, pattern[i].size() - 2), std::move(*decoded));
    } else if (pattern[i] != path[i]) {
      return false;
    }
  }
  params = std::move(found);
  return true;
}

}  // namespace

// Empty segments are dropped: "/projects//7/" gives "projects" and "7". The views point into the
// caller's text.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (!segment.empty()) segments.push_back(segment);
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return segments;
}

void Router::add(std::string method, std::string pattern, Handler handler, RouteOptions options) {
  std::vector<std::string> segments;
  for (auto segment : splitPath(pattern)) segments.emplace_back(segment);
  routes_.push_back({std::move(method), std::move(segments), std::move(handler), std::move(options)});
}

Router::Match Router::match(std::string_view method, std::string_view path) const {
  const auto segments = splitPath(path);
  Match found;
  for (const auto& route : routes_) {
    std::map<std::string, std::string> params;
    if (!matches(route.segments, segments, params)) continue;
    // The path exists, but a later route may still fit the method.
    found.status = 405;
    if (route.method == method || (method == "HEAD" && route.method == "GET")) {
      found.route = &route;
      found.params = std::move(params);
      found.status = 200;
      return found;
    }
  }
  return found;
}

void Router::wrapHandlers(const std::function<Handler(const std::string& method, Handler handler)>& layer) {
  // Each call wraps the handlers once more, the latest layer outermost.
  for (auto& route : routes_) route.handler = layer(route.method, std::move(route.handler));
}

const Handler& Router::resolve(Request& request) const {
  Match found = match(request.method, request.path);
  if (found.status == 405) throw ApiError(405, messages::kMethodNotAllowed);
  if (!found.route) throw ApiError(404, messages::kUnknownRoute);
  request.params = std::move(found.params);
  return found.route->handler;
}

}  // namespace tovani
