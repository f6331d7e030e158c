#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tovani {

// Failed sign-ins per account, kept in the database so that every instance of
// the service counts the same failures. Times are milliseconds since the epoch.
class LoginAttemptStore {
 public:
  virtual ~LoginAttemptStore() = default;

  // When the account's current lock ends; nothing when no failure is on record.
  virtual std::optional<std::int64_t> lockedUntil(std::string_view accountKey) = 0;
  // Counts one more failure and stores the lock end that `lockEnd` gives for
  // the new count, as one step however many instances fail at once. Records
  // whose last failure is older than `forgetBefore` are dropped meanwhile, so
  // guessing at many e-mails cannot grow the table without bound.
  virtual void recordFailure(std::string_view accountKey, std::int64_t now, std::int64_t forgetBefore,
                             const std::function<std::int64_t(std::int64_t failures)>& lockEnd) = 0;
  virtual void clearFailures(std::string_view accountKey) = 0;
};

}  // namespace tovani
