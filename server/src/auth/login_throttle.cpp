#include "auth/login_throttle.h"

#include <boost/asio/ip/address.hpp>
#include <algorithm>
#include <cmath>

namespace tovani {
namespace {

constexpr std::size_t kMostRecords = 100000;
constexpr std::size_t kKnownAddresses = 4;

long secondsUntil(LoginThrottle::Clock::time_point when, LoginThrottle::Clock::time_point now) {
  return std::max<long>(1, static_cast<long>(std::chrono::ceil<std::chrono::seconds>(when - now).count()));
}

template <typename Map, typename Predicate>
void dropWhere(Map& map, Predicate drop) {
  for (auto entry = map.begin(); entry != map.end();) {
    entry = drop(entry->second) ? map.erase(entry) : std::next(entry);
  }
}

std::string pairKey(const std::string& account, const std::string& address) {
  return account + '\n' + throttleKey(address);
}

}  // namespace

std::string throttleKey(const std::string& address) {
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(address, ec);
  if (ec || !parsed.is_v6()) return address;
  auto bytes = parsed.to_v6().to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

LoginThrottle::LoginThrottle(Settings settings) : settings_(settings) {}

double LoginThrottle::refill(Bucket& bucket, Clock::time_point now, double capacity, Clock::duration every) const {
  if (bucket.updated == Clock::time_point{}) {
    bucket.tokens = capacity;
  } else {
    const double gained = std::chrono::duration<double>(now - bucket.updated) / std::chrono::duration<double>(every);
    bucket.tokens = std::min(capacity, bucket.tokens + std::max(0.0, gained));
  }
  bucket.updated = now;
  return bucket.tokens;
}

void LoginThrottle::decay(AccountRecord& record, Clock::time_point now) const {
  if (record.updated != Clock::time_point{}) {
    const double forgotten = std::chrono::duration<double>(now - record.updated) /
                             std::chrono::duration<double>(settings_.accountDecay);
    record.failures = std::max(0.0, record.failures - std::max(0.0, forgotten));
  }
  record.updated = now;
}

std::optional<long> LoginThrottle::admitSignIn(const std::string& account, const std::string& address,
                                               Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (const auto pair = pairs_.find(pairKey(account, address)); pair != pairs_.end() && pair->second.until > now) {
    return secondsUntil(pair->second.until, now);
  }
  if (const auto bucket = addresses_.find(throttleKey(address)); bucket != addresses_.end()) {
    if (refill(bucket->second, now, settings_.addressFailures, settings_.addressRefill) < 1.0) {
      const auto missing = (1.0 - bucket->second.tokens) * std::chrono::duration<double>(settings_.addressRefill);
      return secondsUntil(now + std::chrono::duration_cast<Clock::duration>(missing), now);
    }
  }
  if (const auto found = accounts_.find(account); found != accounts_.end()) {
    AccountRecord& record = found->second;
    decay(record, now);
    const auto& known = record.knownAddresses;
    const bool isKnown = std::find(known.begin(), known.end(), throttleKey(address)) != known.end();
    if (record.failures >= settings_.accountFailures && !isKnown) {
      const auto next = record.lastHeard + settings_.accountSpacing;
      if (next > now) return secondsUntil(next, now);
      record.lastHeard = now;
    }
  }
  return std::nullopt;
}

void LoginThrottle::recordFailure(const std::string& account, const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  prune(now);
  Lock& pair = pairs_[pairKey(account, address)];
  ++pair.failures;
  if (const int beyond = pair.failures - settings_.freeAttempts; beyond >= 0) {
    const auto lockFor = settings_.firstLock * (1L << std::min(beyond, 10));
    pair.until = now + std::min<std::chrono::seconds>(lockFor, settings_.longestLock);
  }
  Bucket& bucket = addresses_[throttleKey(address)];
  refill(bucket, now, settings_.addressFailures, settings_.addressRefill);
  bucket.tokens = std::max(0.0, bucket.tokens - 1.0);
  AccountRecord& record = accounts_[account];
  decay(record, now);
  record.failures += 1.0;
}

void LoginThrottle::recordSuccess(const std::string& account, const std::string& address) {
  std::lock_guard lock(mutex_);
  pairs_.erase(pairKey(account, address));
  auto& known = accounts_[account].knownAddresses;
  std::erase(known, throttleKey(address));
  known.push_back(throttleKey(address));
  if (known.size() > kKnownAddresses) known.erase(known.begin());
}

LoginThrottle::Clock::duration LoginThrottle::registrationInterval() const {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(3600.0) /
                                                     static_cast<double>(settings_.registrationsPerHour));
}

std::optional<long> LoginThrottle::admitRegistration(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  prune(now);
  const auto perHour = static_cast<double>(settings_.registrationsPerHour);
  const auto every = registrationInterval();
  Bucket& bucket = registrations_[throttleKey(address)];
  if (refill(bucket, now, perHour, every) < 1.0) {
    return secondsUntil(now + std::chrono::duration_cast<Clock::duration>((1.0 - bucket.tokens) * every), now);
  }
  bucket.tokens -= 1.0;
  return std::nullopt;
}

// Guessing against many accounts from many addresses must not grow the tables
// without bound: beyond a size, records that no longer hold anything back go.
void LoginThrottle::prune(Clock::time_point now) {
  if (pairs_.size() > kMostRecords) std::erase_if(pairs_, [now](const auto& entry) { return entry.second.until <= now; });
  if (addresses_.size() > kMostRecords) {
    dropWhere(addresses_, [&](Bucket& bucket) {
      return refill(bucket, now, settings_.addressFailures, settings_.addressRefill) >= settings_.addressFailures;
    });
  }
  if (accounts_.size() > kMostRecords) {
    dropWhere(accounts_, [&](AccountRecord& record) {
      decay(record, now);
      return record.failures == 0 && record.knownAddresses.empty();
    });
  }
  if (registrations_.size() > kMostRecords) {
    const auto capacity = static_cast<double>(settings_.registrationsPerHour);
    dropWhere(registrations_, [&](Bucket& bucket) {
      return refill(bucket, now, capacity, registrationInterval()) >= capacity;
    });
  }
}

}  // namespace tovani
