#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tovani {

// Tells long work that nobody waits for it any more: its caller went away or
// the service is stopping. Work that blocks on something registers a wake-up
// so that it notices at once rather than at its next look.
class StopSignal {
 public:
  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void stop();
  bool stopped() const { return stopped_.load(); }

  // Keeps `wake` registered for its lifetime; it runs on stop(), on the thread
  // that stops, or at once when the signal has already stopped.
  class Wakeup {
   public:
    Wakeup(const StopSignal* signal, std::function<void()> wake);
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

   private:
    const StopSignal* signal_;
    std::size_t id_ = 0;
  };

 private:
  std::atomic<bool> stopped_{false};
  // Registering a wake-up does not change whether the signal has stopped.
  mutable std::mutex mutex_;
  mutable std::size_t nextId_ = 1;
  mutable std::vector<std::pair<std::size_t, std::function<void()>>> wakeups_;
};

}  // namespace tovani
