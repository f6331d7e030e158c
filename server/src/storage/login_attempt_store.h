#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovani {

// One counter of the sign-in and registration limits. What the fields mean is
// the throttle's business; the store only keeps them.
struct ThrottleRecord {
  std::int64_t level = 0;      // thousandths of a failure or of a permitted attempt
  std::int64_t changedAt = 0;  // when `level` was last brought up to date; 0 for a new record
  std::int64_t until = 0;      // a lock's end, or when a slowed-down account was last heard
  std::string known;           // addresses that signed in to the account, one a line, newest last
  std::int64_t expiresAt = 0;  // from then on the record holds nothing back
};

// Failed sign-ins and registrations, counted in the database so that every
// instance of the service sees the same counts and a guesser gains nothing by
// spreading attempts over instances. Times are milliseconds since the epoch.
class LoginAttemptStore {
 public:
  virtual ~LoginAttemptStore() = default;

  // Reads the records named by `keys` (one not on file as a new record), lets
  // `change` alter them (in the order of `keys`) and stores them, as one step:
  // instances changing the same records at once take turns. A record that has
  // expired by `now` is dropped rather than stored, and so are any others that
  // have, so guessing at many accounts cannot grow the table without bound.
  virtual void change(const std::vector<std::string>& keys, std::int64_t now,
                      const std::function<void(std::vector<ThrottleRecord>&)>& change) = 0;
};

}  // namespace tovani
