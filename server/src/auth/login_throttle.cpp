#include "auth/login_throttle.h"

#include <algorithm>

namespace tovani {
namespace {

std::int64_t millisecondsOf(LoginThrottle::Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

std::chrono::seconds LoginThrottle::lockAfter(std::int64_t failures) {
  const std::int64_t beyond = failures - kFreeAttempts;
  if (beyond < 0) return std::chrono::seconds(0);
  return std::min<std::chrono::seconds>(kFirstLock * (1L << std::min<std::int64_t>(beyond, 10)), kLongestLock);
}

std::optional<long> LoginThrottle::lockedFor(const std::string& accountKey, Clock::time_point now) {
  const auto until = store_.lockedUntil(accountKey);
  const std::int64_t left = until ? *until - millisecondsOf(now) : 0;
  if (left <= 0) return std::nullopt;
  return static_cast<long>((left + 999) / 1000);
}

void LoginThrottle::recordFailure(const std::string& accountKey, Clock::time_point now) {
  const std::int64_t at = millisecondsOf(now);
  store_.recordFailure(accountKey, at, millisecondsOf(now - kMemory), [at](std::int64_t failures) {
    return at + std::chrono::duration_cast<std::chrono::milliseconds>(lockAfter(failures)).count();
  });
}

void LoginThrottle::recordSuccess(const std::string& accountKey) { store_.clearFailures(accountKey); }

}  // namespace tovani
