#include "auth/login_throttle.h"

#include <algorithm>

namespace tovani {

std::optional<long> LoginThrottle::lockedFor(const std::string& accountKey, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto found = records_.find(accountKey);
  if (found == records_.end() || found->second.lockedUntil <= now) return std::nullopt;
  const auto remaining = std::chrono::ceil<std::chrono::seconds>(found->second.lockedUntil - now);
  return static_cast<long>(remaining.count());
}

void LoginThrottle::recordFailure(const std::string& accountKey, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Guessing against many e-mails must not grow the table without bound.
  if (records_.size() > 100000) {
    std::erase_if(records_, [now](const auto& entry) { return entry.second.lockedUntil <= now; });
  }
  Record& record = records_[accountKey];
  ++record.failures;
  const int beyond = record.failures - kFreeAttempts;
  if (beyond < 0) return;
  auto lockFor = kFirstLock * (1L << std::min(beyond, 10));
  record.lockedUntil = now + std::min<std::chrono::seconds>(lockFor, kLongestLock);
}

void LoginThrottle::recordSuccess(const std::string& accountKey) {
  std::lock_guard lock(mutex_);
  records_.erase(accountKey);
}

}  // namespace tovani
