/*
 * Moves each key through its states under one mutex: claim() enters it as unfinished, then
 * complete() marks it done, with or without its reply, or release() erases it. Finished keys also
 * queue in finishedOrder_, and both expiry and the limits take entries from its front, so neither
 * can drop a request that is still running.
 */
#include "idempotency/repeat_cache.h"

#include <utility>

namespace tovani {
namespace {

// Streamed and file answers are produced once and cannot be kept.
bool isKeepable(const Reply& reply, std::size_t maxBytes) {
  return !reply.stream && !reply.file && reply.body.size() <= maxBytes;
}

std::size_t sizeOf(const Reply& reply) {
  std::size_t size = reply.body.size();
  for (const auto& [name, value] : reply.headers) size += name.size() + value.size();
  return size;
}

}  // namespace

RepeatCache::RepeatCache(RepeatLimits limits, Clock clock) : limits_(limits), clock_(std::move(clock)) {}

RepeatCache::Claim RepeatCache::claim(const std::string& key, const std::string& fingerprint) {
  std::lock_guard lock(mutex_);
  forgetExpired(clock_());
  // Looks up and claims in one step under the lock, so of two simultaneous requests with one key
  // only one gets Run.
  const auto [found, inserted] = entries_.try_emplace(key, Entry{.fingerprint = fingerprint});
  if (inserted) return {Verdict::Run, std::nullopt};
  const Entry& entry = found->second;
  if (entry.fingerprint != fingerprint) return {Verdict::Mismatch, std::nullopt};
  if (!entry.done) return {Verdict::InProgress, std::nullopt};
  if (!entry.reply) return {Verdict::Unkept, std::nullopt};
  return {Verdict::Replay, entry.reply};
}

void RepeatCache::complete(const std::string& key, const Reply& reply) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  // A second completion would queue the key twice, and forget() would later be handed an entry
  // that is already gone.
  if (found == entries_.end() || found->second.done) return;
  Entry& entry = found->second;
  entry.done = true;
  entry.expires = clock_() + limits_.keepFor;
  // An answer that is not kept still leaves a done entry with zero bytes, so a repeat gets Unkept
  // instead of running again.
  if (isKeepable(reply, limits_.maxReplyBytes)) {
    entry.reply = reply;
    entry.bytes = sizeOf(reply);
    storedBytes_ += entry.bytes;
  }
  finishedOrder_.push_back(key);
  keepWithinBudget();
}

void RepeatCache::release(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found != entries_.end() && !found->second.done) entries_.erase(found);
}

// Every entry is kept equally long, so the oldest finished ones expire first.
void RepeatCache::forgetExpired(std::chrono::steady_clock::time_point now) {
  while (!finishedOrder_.empty()) {
    const auto oldest = entries_.find(finishedOrder_.front());
    if (oldest->second.expires > now) return;
    forget(oldest);
  }
}

// Runs after the new entry is queued: with maxEntries at 10000, the 10001st finished entry pushes
// out the oldest.
void RepeatCache::keepWithinBudget() {
  while (!finishedOrder_.empty() &&
         (finishedOrder_.size() > limits_.maxEntries || storedBytes_ > limits_.maxStoredBytes)) {
    forget(entries_.find(finishedOrder_.front()));
  }
}

// Only ever called for the oldest finished entry.
void RepeatCache::forget(std::map<std::string, Entry>::iterator entry) {
  storedBytes_ -= entry->second.bytes;
  entries_.erase(entry);
  // The map entry and its queue place must go together, since the callers look up the front key
  // without checking that it exists.
  finishedOrder_.pop_front();
}

}  // namespace tovani
