#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "http/reply.h"
#include "util/stop_signal.h"

namespace tovani {

// Threads for work that waits on the model provider (streamed answers, model
// calls), apart from the request pool: however many answers are under way,
// sign-in and every other short request are still served at once.
class LongWorkPool {
 public:
  explicit LongWorkPool(unsigned threads);
  ~LongWorkPool();
  LongWorkPool(const LongWorkPool&) = delete;
  LongWorkPool& operator=(const LongWorkPool&) = delete;

  // The signal of one call: it stops when the client goes away or stopAll runs.
  std::shared_ptr<StopSignal> newCall();
  void post(std::function<void()> job);
  // Stops every call under way and waits for the threads to finish.
  void stopAll();

 private:
  boost::asio::thread_pool pool_;
  std::mutex mutex_;
  std::vector<std::weak_ptr<StopSignal>> calls_;
  bool stopping_ = false;
};

// Watches a connection while long work runs for it and stops `gone` when the
// client hangs up. Lives on the connection's strand; the watch ends with it.
class HangUpWatch {
 public:
  HangUpWatch(boost::asio::ip::tcp::socket& socket, std::shared_ptr<StopSignal> gone);
  ~HangUpWatch();
  HangUpWatch(const HangUpWatch&) = delete;
  HangUpWatch& operator=(const HangUpWatch&) = delete;

 private:
  boost::asio::ip::tcp::socket& socket_;
  std::shared_ptr<bool> watching_;
};

// Runs a deferred reply's work on the pool while the connection is watched,
// and always waits for the work to end, so that it may use the request.
boost::asio::awaitable<Reply> runLongWork(boost::beast::tcp_stream& stream, LongWork work, LongWorkPool& pool);

}  // namespace tovani
