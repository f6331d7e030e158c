#pragma once

#include <boost/asio/thread_pool.hpp>
#include <atomic>
#include <cstddef>
#include <limits>
#include <string>

namespace tovani {

// A pool of threads for one kind of work, with a bound on how many requests
// may be running or waiting in it: beyond the bound a request is turned away
// at once with the lane's message instead of queueing without end.
class WorkLane {
 public:
  WorkLane(unsigned threads, std::size_t capacity = std::numeric_limits<std::size_t>::max(),
           std::string busyMessage = "");

  // Takes a place in the lane, false when it is full; a place taken is given back with leave().
  bool tryEnter();
  void leave() { inside_.fetch_sub(1); }
  boost::asio::thread_pool& pool() { return pool_; }
  const std::string& busyMessage() const { return busyMessage_; }
  void join() { pool_.join(); }

 private:
  boost::asio::thread_pool pool_;
  const std::size_t capacity_;
  const std::string busyMessage_;
  std::atomic<std::size_t> inside_{0};
};

}  // namespace tovani
