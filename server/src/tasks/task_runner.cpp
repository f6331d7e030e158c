#include "tasks/task_runner.h"

#include <unistd.h>

#include <iostream>

#include "util/random.h"

namespace tovani {
namespace {

// Names this run of this instance, so that an operator can tell whose claim a task carries.
std::string holderName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return std::string(host) + ":" + std::to_string(getpid()) + ":" + randomHex(6);
}

}  // namespace

TaskRunner::TaskRunner(TaskStore& store, Settings settings)
    : store_(store), settings_(settings), claim_{holderName(), settings.lease} {}

TaskRunner::~TaskRunner() { stop(); }

void TaskRunner::start(Work work) {
  work_ = std::move(work);
  for (unsigned i = 0; i < settings_.threads; ++i) threads_.emplace_back([this] { workLoop(); });
  threads_.emplace_back([this] { renewLoop(); });
}

void TaskRunner::taskQueued() {
  {
    std::lock_guard lock(mutex_);
    if (looksAsked_ < settings_.threads) ++looksAsked_;
  }
  queued_.notify_one();
}

bool TaskRunner::pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, delay, [this] { return stopping_.stopped(); });
}

void TaskRunner::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_.stop();
  }
  stopped_.notify_all();
  queued_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}

void TaskRunner::workLoop() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait_for(lock, settings_.lookEvery, [this] { return stopping_.stopped() || looksAsked_ > 0; });
      if (stopping_.stopped()) return;
      if (looksAsked_ > 0) --looksAsked_;
    }
    std::optional<GenerationTask> task;
    try {
      task = store_.claimNextTask(claim_);
    } catch (const std::exception& error) {
      std::cerr << "tovani-server: cannot look for generation tasks: " << error.what() << std::endl;
      continue;
    }
    if (!task) continue;
    // There may be more waiting for a free thread.
    taskQueued();
    ++busy_;
    work_(*task);
    --busy_;
    try {
      store_.releaseTask(task->id, claim_.holder);
    } catch (const std::exception& error) {
      // The claim lapses on its own after the lease.
      std::cerr << "tovani-server: cannot release generation task " << task->id << ": " << error.what() << std::endl;
    }
  }
}

void TaskRunner::renewLoop() {
  // Renewed well before the lease runs out, so a slow database round trip never lets it lapse.
  const auto every = settings_.lease / 3;
  while (pause(every)) {
    if (busy_ == 0) continue;
    try {
      store_.renewClaims(claim_);
    } catch (const std::exception& error) {
      std::cerr << "tovani-server: cannot renew generation task claims: " << error.what() << std::endl;
    }
  }
}

}  // namespace tovani
