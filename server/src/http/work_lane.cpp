/*
 * Admits requests to a lane up to its capacity with an atomic counter.
 */
#include "http/work_lane.h"

namespace tovani {

WorkLane::WorkLane(unsigned threads, std::size_t capacity, std::string busyMessage)
    : pool_(threads), capacity_(capacity), busyMessage_(std::move(busyMessage)) {}

bool WorkLane::tryEnter() {
  std::size_t now = inside_.load();
  do {
    // A failed exchange reloads `now`, so the bound is checked afresh each round.
    if (now >= capacity_) return false;
  } while (!inside_.compare_exchange_weak(now, now + 1));
  return true;
}

}  // namespace tovani
