#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace tovani {

// The bytes of request bodies that all connections together may hold in
// memory at once, so that many large uploads at the same time cannot exhaust
// the machine: a body that does not fit is refused instead of read.
class BodyBudget {
 public:
  explicit BodyBudget(std::uint64_t limit) : limit_(limit) {}

  // The share of one body; given back when it goes away.
  class Share {
   public:
    explicit Share(BodyBudget& budget) : budget_(budget) {}
    ~Share() { budget_.used_.fetch_sub(held_); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    // Grows the share to `bytes`; false, leaving it as it was, when the budget has no room.
    bool growTo(std::uint64_t bytes);

   private:
    BodyBudget& budget_;
    std::uint64_t held_ = 0;
  };

 private:
  const std::uint64_t limit_;
  std::atomic<std::uint64_t> used_{0};
};

}  // namespace tovani
