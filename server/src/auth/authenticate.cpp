#include "auth/authenticate.h"

#include "auth/session_token.h"
#include "util/api_error.h"

namespace tovani {

Caller requireCaller(Store& store, const Request& request) {
  const auto header = request.header("authorization");
  const auto token = header ? bearerToken(*header) : std::nullopt;
  if (!token) throw ApiError(401, messages::kSessionExpired);
  std::string tokenHash = hashToken(*token);
  auto user = store.accounts.findSessionUser(tokenHash);
  if (!user) throw ApiError(401, messages::kSessionExpired);
  return {std::move(*user), std::move(tokenHash)};
}

}  // namespace tovani
