#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace tovani {

// Slows down password guessing per account: after a few failures in a row the
// account is locked for a while, and every further failure doubles the lock.
// A success clears the record.
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kFreeAttempts = 5;
  static constexpr std::chrono::seconds kFirstLock{30};
  static constexpr std::chrono::seconds kLongestLock{15 * 60};

  // Seconds to wait before the next attempt is heard, or nullopt when allowed.
  std::optional<long> lockedFor(const std::string& accountKey, Clock::time_point now = Clock::now());
  void recordFailure(const std::string& accountKey, Clock::time_point now = Clock::now());
  void recordSuccess(const std::string& accountKey);

 private:
  struct Record {
    int failures = 0;
    Clock::time_point lockedUntil{};
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Record> records_;
};

}  // namespace tovani
