#include "tasks/task_runner.h"

#include <boost/asio/post.hpp>

namespace tovani {

TaskRunner::TaskRunner(unsigned threads) : pool_(threads) {}

TaskRunner::~TaskRunner() { stop(); }

void TaskRunner::setWork(Work work) { work_ = std::move(work); }

void TaskRunner::submit(std::string taskId) {
  boost::asio::post(pool_, [this, taskId = std::move(taskId)] {
    if (!stopping_.stopped()) work_(taskId);
  });
}

bool TaskRunner::pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, delay, [this] { return stopping_.stopped(); });
}

void TaskRunner::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_.stop();
  }
  wake_.notify_all();
  pool_.join();
}

}  // namespace tovani
