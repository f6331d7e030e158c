#pragma once

#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "util/stop_signal.h"

namespace tovani {

// Runs generation tasks on a pool of its own, apart from the request workers,
// since a video task waits on its provider for minutes.
class TaskRunner {
 public:
  using Work = std::function<void(const std::string& taskId)>;

  explicit TaskRunner(unsigned threads);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  void setWork(Work work);
  void submit(std::string taskId);

  // Sleeps for `delay`; false when the service is stopping meanwhile.
  bool pause(std::chrono::milliseconds delay);
  // Stops once stopping begins; outbound transfers end when it does.
  const StopSignal& stopping() const { return stopping_; }
  // Lets running tasks reach their next pause and waits for them.
  void stop();

 private:
  boost::asio::thread_pool pool_;
  Work work_;
  StopSignal stopping_;
  std::mutex mutex_;
  std::condition_variable wake_;
};

}  // namespace tovani
