#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "http/reply.h"

namespace tovani {

struct RepeatLimits {
  std::chrono::seconds keepFor{std::chrono::hours(1)};
  std::size_t maxEntries = 10000;
  std::size_t maxReplyBytes = 1 << 20;      // larger answers are not kept
  std::size_t maxStoredBytes = 64u << 20;  // all kept answers together
};

// Remembers, for a while, what became of each write that carried an
// idempotency key, so that a client which lost an answer can send the same
// request again and get the first answer instead of a second project, task
// or save. Safe to share between request threads.
class RepeatCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  enum class Verdict {
    Run,         // first sight of the key: carry the request out
    Replay,      // done before: `stored` holds the answer
    InProgress,  // the first request is still being carried out
    Mismatch,    // the key came with another request
    Unkept,      // done before, but its answer could not be kept
  };
  struct Claim {
    Verdict verdict;
    std::optional<Reply> stored;
  };

  explicit RepeatCache(RepeatLimits limits = {}, Clock clock = std::chrono::steady_clock::now);

  // `key` names the request within its caller (credential and idempotency
  // key); `fingerprint` stands for the request itself.
  Claim claim(const std::string& key, const std::string& fingerprint);
  // The request was carried out and answered with `reply`.
  void complete(const std::string& key, const Reply& reply);
  // The request failed before it changed anything: a repeat runs again.
  void release(const std::string& key);

 private:
  struct Entry {
    std::string fingerprint;
    bool done = false;
    std::optional<Reply> reply;
    std::size_t bytes = 0;
    std::chrono::steady_clock::time_point expires;
  };

  void forgetExpired(std::chrono::steady_clock::time_point now);
  void forget(std::map<std::string, Entry>::iterator entry);
  void keepWithinBudget();

  RepeatLimits limits_;
  Clock clock_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::deque<std::string> finishedOrder_;  // keys of done entries, oldest first
  std::size_t storedBytes_ = 0;
};

}  // namespace tovani
