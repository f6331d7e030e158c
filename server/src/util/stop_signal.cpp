#include "util/stop_signal.h"

#include <algorithm>

namespace tovani {

void StopSignal::stop() {
  // Wake-ups run under the lock, so one that is being removed never runs
  // against an object its owner is already tearing down.
  std::lock_guard lock(mutex_);
  if (stopped_.exchange(true)) return;
  for (const auto& [id, wake] : wakeups_) wake();
}

StopSignal::Wakeup::Wakeup(const StopSignal* signal, std::function<void()> wake)
    : signal_(signal) {
  if (!signal_) return;
  std::lock_guard lock(signal_->mutex_);
  if (signal_->stopped_) {
    wake();
    return;
  }
  id_ = signal_->nextId_++;
  signal_->wakeups_.emplace_back(id_, std::move(wake));
}

StopSignal::Wakeup::~Wakeup() {
  if (!signal_ || id_ == 0) return;
  std::lock_guard lock(signal_->mutex_);
  auto& list = signal_->wakeups_;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& entry) { return entry.first == id_; }),
             list.end());
}

}  // namespace tovani
