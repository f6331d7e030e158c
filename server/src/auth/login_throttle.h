#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "storage/login_attempt_store.h"

namespace tovani {

// Slows down password guessing per account: after a few failures in a row the
// account is locked for a while, and every further failure doubles the lock.
// A success clears the record. The count lives in the database, so a guesser
// gains nothing by spreading attempts over several instances.
class LoginThrottle {
 public:
  // Wall-clock time: instances on different machines compare lock ends.
  using Clock = std::chrono::system_clock;

  static constexpr int kFreeAttempts = 5;
  static constexpr std::chrono::seconds kFirstLock{30};
  static constexpr std::chrono::seconds kLongestLock{15 * 60};
  // A streak of failures this old is forgotten.
  static constexpr std::chrono::hours kMemory{24};

  // How long `failures` failures in a row lock the account (zero: not at all).
  static std::chrono::seconds lockAfter(std::int64_t failures);

  explicit LoginThrottle(LoginAttemptStore& store) : store_(store) {}

  // Seconds to wait before the next attempt is heard, or nullopt when allowed.
  std::optional<long> lockedFor(const std::string& accountKey, Clock::time_point now = Clock::now());
  void recordFailure(const std::string& accountKey, Clock::time_point now = Clock::now());
  void recordSuccess(const std::string& accountKey);

 private:
  LoginAttemptStore& store_;
};

}  // namespace tovani
