#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "storage/login_attempt_store.h"

namespace tovani {

// Decides whether a sign-in or registration is heard, so that guessing
// passwords and creating accounts cost time without letting anyone lock an
// owner out of their account:
//  - account and client address together: after a few failures in a row the
//    pair is locked for a while, the lock doubling with every further failure;
//    the owner at another address is not affected;
//  - client address over all accounts: failures refill slowly, so one client
//    cannot work through many accounts;
//  - account over all addresses: once failures pile up from many addresses,
//    attempts on the account are spaced out (a slow-down, never a lock);
//    addresses that have signed in to the account before are spared it;
//  - registrations per client address and hour.
// Addresses are compared by their IPv6 /64 network, the least one subscriber gets.
// The counts live in the database, so every instance of the service holds the
// same client back, and a restart forgets nothing.
class LoginThrottle {
 public:
  // Wall-clock time: instances on different machines compare lock ends.
  using Clock = std::chrono::system_clock;

  struct Settings {
    int freeAttempts = 5;
    std::chrono::seconds firstLock{30};
    std::chrono::seconds longestLock{15 * 60};
    int addressFailures = 30;
    std::chrono::seconds addressRefill{10};  // one more failure allowed per this time
    int accountFailures = 20;
    std::chrono::seconds accountDecay{60};   // one failure on the account forgotten per this time
    std::chrono::seconds accountSpacing{5};  // between attempts on a slowed-down account
    unsigned registrationsPerHour = 20;
  };

  explicit LoginThrottle(LoginAttemptStore& store);
  LoginThrottle(LoginAttemptStore& store, Settings settings);

  // Seconds to wait before the attempt is heard, or nullopt when it goes ahead.
  std::optional<long> admitSignIn(const std::string& account, const std::string& address,
                                  Clock::time_point now = Clock::now());
  void recordFailure(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());
  void recordSuccess(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());
  // Counts the registration when it goes ahead.
  std::optional<long> admitRegistration(const std::string& address, Clock::time_point now = Clock::now());

 private:
  LoginAttemptStore& store_;
  const Settings settings_;
};

// The key an address is throttled by: an IPv4 address as it is, an IPv6
// address as its /64 network.
std::string throttleKey(const std::string& address);

}  // namespace tovani
