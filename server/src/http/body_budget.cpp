/*
 * Reserves bytes for one body from the common budget without a lock.
 */
#include "http/body_budget.h"

namespace tovani {

bool BodyBudget::Share::growTo(std::uint64_t bytes) {
  if (bytes <= held_) return true;
  const std::uint64_t more = bytes - held_;
  std::uint64_t used = budget_.used_.load();
  do {
    // A failed exchange reloads used, so the limit is tested again; the second test catches a sum
    // that wraps around.
    if (used + more > budget_.limit_ || used + more < used) return false;
  } while (!budget_.used_.compare_exchange_weak(used, used + more));
  held_ = bytes;
  return true;
}

}  // namespace tovani
