#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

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

  LoginThrottle() : LoginThrottle(Settings{}) {}
  explicit LoginThrottle(Settings settings);

  // Seconds to wait before the attempt is heard, or nullopt when it goes ahead.
  std::optional<long> admitSignIn(const std::string& account, const std::string& address,
                                  Clock::time_point now = Clock::now());
  void recordFailure(const std::string& account, const std::string& address, Clock::time_point now = Clock::now());
  void recordSuccess(const std::string& account, const std::string& address);
  // Counts the registration when it goes ahead.
  std::optional<long> admitRegistration(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Lock {
    int failures = 0;
    Clock::time_point until{};
  };
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated{};
  };
  struct AccountRecord {
    double failures = 0;
    Clock::time_point updated{};
    Clock::time_point lastHeard{};
    std::vector<std::string> knownAddresses;  // newest last
  };

  double refill(Bucket& bucket, Clock::time_point now, double capacity, Clock::duration every) const;
  void decay(AccountRecord& record, Clock::time_point now) const;
  Clock::duration registrationInterval() const;
  void prune(Clock::time_point now);

  const Settings settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, Lock> pairs_;
  std::unordered_map<std::string, Bucket> addresses_;
  std::unordered_map<std::string, AccountRecord> accounts_;
  std::unordered_map<std::string, Bucket> registrations_;
};

// The key an address is throttled by: an IPv4 address as it is, an IPv6
// address as its /64 network.
std::string throttleKey(const std::string& address);

}  // namespace tovani
