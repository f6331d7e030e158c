#include "http/work_lane.h"

#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <latch>

namespace tovani {

WorkLane::WorkLane(unsigned threads, std::size_t capacity, std::string busyMessage, int niceness)
    : pool_(threads), capacity_(capacity), busyMessage_(std::move(busyMessage)) {
  if (niceness == 0) return;
  // One task per thread, each holding its thread until all have run, so every
  // thread of the pool takes exactly one. On Linux the priority is per thread.
  std::latch started(threads);
  for (unsigned i = 0; i < threads; ++i) {
    boost::asio::post(pool_, [&started, niceness] {
      ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), niceness);
      started.arrive_and_wait();
    });
  }
  started.wait();
}

bool WorkLane::tryEnter() {
  std::size_t now = inside_.load();
  do {
    if (now >= capacity_) return false;
  } while (!inside_.compare_exchange_weak(now, now + 1));
  return true;
}

}  // namespace tovani
