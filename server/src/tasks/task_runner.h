#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/task_store.h"
#include "util/stop_signal.h"

namespace tovani {

// Works generation tasks on threads of its own, apart from the request
// workers, since a video task waits on its provider for minutes. The tasks
// live in the database: a free thread claims the oldest one nobody holds, so
// with several instances on one database each task runs on exactly one of
// them, and a task whose instance died is taken over once its lease lapses.
class TaskRunner {
 public:
  using Work = std::function<void(const GenerationTask& claimed)>;

  struct Settings {
    unsigned threads = 3;
    // How long a claimed task stays with an instance that stops renewing it.
    std::chrono::milliseconds lease{30'000};
    // How often a free thread looks for tasks queued elsewhere or left by a
    // dead instance.
    std::chrono::milliseconds lookEvery{1'000};
  };

  TaskRunner(TaskStore& store, Settings settings);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Starts claiming and working tasks, those left unfinished by the last run included.
  void start(Work work);
  // A task was just queued: a free thread takes it now rather than at its next look.
  void taskQueued();

  // Sleeps for `delay`; false when the service is stopping meanwhile.
  bool pause(std::chrono::milliseconds delay);
  // Stops once stopping begins; outbound transfers end when it does.
  const StopSignal& stopping() const { return stopping_; }
  // Lets running tasks reach their next pause, waits for them and gives their
  // claims up, so that the next start (or another instance) goes on at once.
  void stop();

 private:
  void workLoop();
  void renewLoop();

  TaskStore& store_;
  const Settings settings_;
  const TaskClaim claim_;
  Work work_;
  StopSignal stopping_;
  std::atomic<unsigned> busy_{0};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::condition_variable queued_;
  unsigned looksAsked_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace tovani
