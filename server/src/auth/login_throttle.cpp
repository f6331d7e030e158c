/*
 * Slows down password guessing and mass registration. A sign-in is measured against three records:
 * the pair of account and address, the address alone, and the account alone. admitSignIn() returns
 * the seconds to wait, or nullopt to go ahead; the caller then reports the outcome with
 * recordFailure() or recordSuccess(), and a failure counts only once reported. All state lives in
 * the store's ThrottleRecords, whose level and until fields mean different things for each kind.
 */
#include "auth/login_throttle.h"

#include <boost/asio/ip/address.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tovani {
namespace {

using Milliseconds = std::int64_t;

constexpr std::size_t kKnownAddresses = 4;
// A pair's streak of failures this old is forgotten.
constexpr std::chrono::hours kStreakMemory{24};
// Addresses an account was signed in from are remembered this long after the last sign-in.
constexpr std::chrono::days kKnownMemory{90};

Milliseconds millisecondsOf(LoginThrottle::Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

template <typename Duration>
Milliseconds millisecondsIn(Duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// Rounds up, to at least 1, so that nobody is told to come back too early: 1200 ms gives 2, 5 ms
// gives 1.
long secondsFor(double milliseconds) { return std::max<long>(1, static_cast<long>(std::ceil(milliseconds / 1000.0))); }

// Levels are kept in thousandths, so that slowly refilling counts survive being stored.
double levelOf(const ThrottleRecord& record) { return static_cast<double>(record.level) / 1000.0; }
void setLevel(ThrottleRecord& record, double level) { record.level = std::llround(level * 1000.0); }

// A count that refills by one every `every` milliseconds up to `capacity`; a
// new record starts full. Returns what it holds now. It expires once full again.
double refill(ThrottleRecord& bucket, Milliseconds now, double capacity, double every) {
  double tokens = capacity;
  if (bucket.changedAt != 0) {
    // With capacity 10, `every` 6000, level 4 and 15000 ms gone by, 2.5 come back and 6.5 are
    // held; the bucket is full again 21000 ms later. The inner max keeps a clock that stepped back
    // from taking tokens away.
    const double gained = static_cast<double>(now - bucket.changedAt) / every;
    tokens = std::min(capacity, levelOf(bucket) + std::max(0.0, gained));
  }
  setLevel(bucket, tokens);
  bucket.changedAt = now;
  bucket.expiresAt = now + std::llround((capacity - tokens) * every);
  return tokens;
}

// An account's failures, one forgotten every `every` milliseconds. The record
// also holds the addresses known to the account, so it lives on while any of
// its parts still matters.
double decay(ThrottleRecord& account, Milliseconds now, double every) {
  double failures = levelOf(account);
  if (account.changedAt != 0) {
    failures = std::max(0.0, failures - std::max(0.0, static_cast<double>(now - account.changedAt) / every));
  }
  setLevel(account, failures);
  account.changedAt = now;
  // The expiry is never shortened here, since the known addresses may need the record for longer
  // than the failures do.
  account.expiresAt = std::max<Milliseconds>(account.expiresAt, now + std::llround(failures * every));
  return failures;
}

std::vector<std::string> knownAddresses(const ThrottleRecord& account) {
  std::vector<std::string> known;
  std::size_t start = 0;
  while (start < account.known.size()) {
    const auto end = std::min(account.known.find('\n', start), account.known.size());
    known.push_back(account.known.substr(start, end - start));
    start = end + 1;
  }
  return known;
}

bool knows(const ThrottleRecord& account, const std::string& addressKey) {
  const auto known = knownAddresses(account);
  return std::find(known.begin(), known.end(), addressKey) != known.end();
}

// Newest last; the oldest goes once there are too many.
void addKnown(ThrottleRecord& account, const std::string& addressKey) {
  auto known = knownAddresses(account);
  // Removing it first moves an address used again to the end: A B C D with A becomes B C D A,
  // while a new E makes it B C D E.
  std::erase(known, addressKey);
  known.push_back(addressKey);
  if (known.size() > kKnownAddresses) known.erase(known.begin(), known.end() - kKnownAddresses);
  account.known.clear();
  for (const auto& address : known) account.known += (account.known.empty() ? "" : "\n") + address;
}

// Kinds of record, kept apart by their key's first line.
std::string pairKey(const std::string& account, const std::string& address) {
  return "pair\n" + account + '\n' + throttleKey(address);
}
std::string addressKey(const std::string& address) { return "address\n" + throttleKey(address); }
std::string accountKey(const std::string& account) { return "account\n" + account; }
std::string registrationKey(const std::string& address) { return "registration\n" + throttleKey(address); }

}  // namespace

// One IPv6 subscriber often holds a whole /64, so the last 8 of the 16 bytes are zeroed and all
// addresses in it share a key. IPv4 addresses, and text that does not parse, are used as they are.
std::string throttleKey(const std::string& address) {
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(address, ec);
  if (ec || !parsed.is_v6()) return address;
  auto bytes = parsed.to_v6().to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

LoginThrottle::LoginThrottle(LoginAttemptStore& store) : LoginThrottle(store, Settings{}) {}

LoginThrottle::LoginThrottle(LoginAttemptStore& store, Settings settings) : store_(store), settings_(settings) {}

std::optional<long> LoginThrottle::admitSignIn(const std::string& account, const std::string& address,
                                               Clock::time_point time) {
  const Milliseconds now = millisecondsOf(time);
  std::optional<long> wait;
  store_.change({pairKey(account, address), addressKey(address), accountKey(account)}, now, [&](auto& records) {
    ThrottleRecord& pair = records[0];
    ThrottleRecord& bucket = records[1];
    ThrottleRecord& record = records[2];
    if (pair.until > now) {
      wait = secondsFor(static_cast<double>(pair.until - now));
      return;
    }
    const double every = static_cast<double>(millisecondsIn(settings_.addressRefill));
    // A sign-in needs a whole token but does not spend it; recordFailure() does, so successful
    // sign-ins cost the address nothing. With 0.25 held, the wait is 0.75 of `every`.
    if (const double tokens = refill(bucket, now, settings_.addressFailures, every); tokens < 1.0) {
      wait = secondsFor((1.0 - tokens) * every);
      return;
    }
    const double failures = decay(record, now, static_cast<double>(millisecondsIn(settings_.accountDecay)));
    // Many failures on an account hold back only addresses it does not know, so its owner can
    // still get in from a usual one.
    if (failures >= settings_.accountFailures && !knows(record, throttleKey(address))) {
      // For an account, until is the time of the last attempt admitted by this rule, not the end
      // of a lock as in a pair. A fresh 0 lies so far back that the first attempt passes.
      const Milliseconds next = record.until + millisecondsIn(settings_.accountSpacing);
      if (next > now) {
        wait = secondsFor(static_cast<double>(next - now));
        return;
      }
      record.until = now;
      record.expiresAt = std::max<Milliseconds>(record.expiresAt, now + millisecondsIn(settings_.accountSpacing));
    }
  });
  return wait;
}

void LoginThrottle::recordFailure(const std::string& account, const std::string& address, Clock::time_point time) {
  const Milliseconds now = millisecondsOf(time);
  store_.change({pairKey(account, address), addressKey(address), accountKey(account)}, now, [&](auto& records) {
    ThrottleRecord& pair = records[0];
    ThrottleRecord& bucket = records[1];
    ThrottleRecord& record = records[2];

    pair.level += 1000;
    const auto failures = static_cast<int>(pair.level / 1000);
    // The lock doubles with each further failure: with freeAttempts at 5, the 5th failure locks
    // for firstLock, the 6th for twice and the 8th for eight times that. The exponent stops at 10,
    // and longestLock caps the result.
    if (const int beyond = failures - settings_.freeAttempts; beyond >= 0) {
      const auto lockFor = std::min<std::chrono::seconds>(settings_.firstLock * (1L << std::min(beyond, 10)),
                                                          settings_.longestLock);
      pair.until = now + millisecondsIn(lockFor);
    }
    pair.changedAt = now;
    pair.expiresAt = std::max<Milliseconds>(pair.until, now + millisecondsIn(kStreakMemory));

    const double every = static_cast<double>(millisecondsIn(settings_.addressRefill));
    setLevel(bucket, std::max(0.0, refill(bucket, now, settings_.addressFailures, every) - 1.0));
    // refill() set the expiry for the count before this failure, so it is worked out again; a
    // bucket that was full would otherwise expire at once.
    bucket.expiresAt = now + std::llround((settings_.addressFailures - levelOf(bucket)) * every);

    const double decayEvery = static_cast<double>(millisecondsIn(settings_.accountDecay));
    setLevel(record, decay(record, now, decayEvery) + 1.0);
    record.expiresAt = std::max<Milliseconds>(record.expiresAt, now + std::llround(levelOf(record) * decayEvery));
  });
}

void LoginThrottle::recordSuccess(const std::string& account, const std::string& address, Clock::time_point time) {
  const Milliseconds now = millisecondsOf(time);
  store_.change({pairKey(account, address), accountKey(account)}, now, [&](auto& records) {
    // An expiry of 0 is already past, which ends the pair's streak. The account's failures only
    // decay, so one success does not wipe out those from other addresses.
    records[0].expiresAt = 0;
    ThrottleRecord& record = records[1];
    decay(record, now, static_cast<double>(millisecondsIn(settings_.accountDecay)));
    addKnown(record, throttleKey(address));
    record.expiresAt = std::max<Milliseconds>(record.expiresAt, now + millisecondsIn(kKnownMemory));
  });
}

std::optional<long> LoginThrottle::admitRegistration(const std::string& address, Clock::time_point time) {
  const Milliseconds now = millisecondsOf(time);
  const double perHour = static_cast<double>(settings_.registrationsPerHour);
  // At 5 registrations per hour one comes back every 720000 ms; with 0.25 held, the wait is 540
  // seconds.
  const double every = 3600.0 * 1000.0 / perHour;
  std::optional<long> wait;
  store_.change({registrationKey(address)}, now, [&](auto& records) {
    ThrottleRecord& bucket = records[0];
    const double tokens = refill(bucket, now, perHour, every);
    if (tokens < 1.0) {
      wait = secondsFor((1.0 - tokens) * every);
      return;
    }
    // Spent on admission, unlike at sign-in, so an admitted registration counts whether or not it
    // succeeds.
    setLevel(bucket, tokens - 1.0);
    bucket.expiresAt = now + std::llround((perHour - levelOf(bucket)) * every);
  });
  return wait;
}

}  // namespace tovani
