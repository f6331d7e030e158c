#pragma once

#include <optional>
#include <string>

#include "http/request.h"
#include "storage/records.h"
#include "storage/store.h"

namespace tovani {

struct Caller {
  User user;
  std::string tokenHash;
  bool byCookie = false;  // signed in by the session cookie rather than a bearer token
};

// The session token a request presents: its bearer token, else its session cookie.
struct PresentedToken {
  std::string token;
  bool fromCookie = false;
};
std::optional<PresentedToken> presentedToken(const Request& request);

// The signed-in caller of a request; throws ApiError 401 otherwise, and 403
// when a request that changes something comes with the session cookie but
// without the header that shows it comes from this service's own pages.
Caller requireCaller(Store& store, const Request& request);

// Whether the request presents a live session, checked before its body is read.
bool hasLiveSession(Store& store, const Request& request);

}  // namespace tovani
