#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// Which file of the built front end answers a request path, used by the
// service's web root and by the desktop host's embedded table alike:
//  1. a trailing "/" is dropped and the path percent-decoded (invalid UTF-8
//     becomes U+FFFD);
//  2. the empty path means "index.html", otherwise the leading "/" goes;
//  3. first hit of: the path, the path + ".html", the path + "/index.html",
//     and finally "index.html" for page routes; a path under "assets/" or
//     "director/" never falls back to the main page.
// Returns the relative name found, or nullopt for not found. The query
// string must already be removed.
std::optional<std::string> lookupSitePath(std::string_view requestPath,
                                          const std::function<bool(const std::string&)>& exists);

}  // namespace tovani
