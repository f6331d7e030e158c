#include "http/long_work.h"

#include <boost/asio.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <iostream>

#include "util/api_error.h"

namespace tovani {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

LongWorkPool::LongWorkPool(unsigned threads) : pool_(threads) {}

LongWorkPool::~LongWorkPool() { stopAll(); }

std::shared_ptr<StopSignal> LongWorkPool::newCall() {
  auto signal = std::make_shared<StopSignal>();
  std::lock_guard lock(mutex_);
  if (stopping_) {
    signal->stop();
    return signal;
  }
  std::erase_if(calls_, [](const auto& call) { return call.expired(); });
  calls_.push_back(signal);
  return signal;
}

void LongWorkPool::post(std::function<void()> job) { asio::post(pool_, std::move(job)); }

void LongWorkPool::stopAll() {
  std::vector<std::weak_ptr<StopSignal>> calls;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    calls.swap(calls_);
  }
  for (const auto& call : calls) {
    if (auto signal = call.lock()) signal->stop();
  }
  pool_.join();
}

HangUpWatch::HangUpWatch(tcp::socket& socket, std::shared_ptr<StopSignal> gone)
    : socket_(socket), watching_(std::make_shared<bool>(true)) {
  socket_.async_wait(tcp::socket::wait_read, [&socket, gone, watching = watching_](boost::system::error_code ec) {
    // Runs on the connection's strand: once the watch has ended, the socket may be gone.
    if (!*watching) return;
    boost::system::error_code availableError;
    const auto waiting = socket.available(availableError);
    // Readable with nothing to read is a closed connection. Bytes mean the
    // client already sent its next request, so it is still there.
    if (ec || availableError || waiting == 0) gone->stop();
  });
}

HangUpWatch::~HangUpWatch() {
  *watching_ = false;
  boost::system::error_code ignored;
  socket_.cancel(ignored);
}

namespace {

using ReplyChannel = asio::experimental::concurrent_channel<void(boost::system::error_code, Reply)>;

Reply runGuarded(const LongWork& work, const StopSignal& gone) {
  try {
    return work(gone);
  } catch (const ApiError& error) {
    return Reply::error(error.status(), error.what());
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: long work failed: " << error.what() << std::endl;
    return Reply::error(500, messages::kInternal);
  }
}

}  // namespace

asio::awaitable<Reply> runLongWork(boost::beast::tcp_stream& stream, LongWork work, LongWorkPool& pool) {
  auto gone = pool.newCall();
  auto channel = std::make_shared<ReplyChannel>(co_await asio::this_coro::executor, 1);
  pool.post([work = std::move(work), gone, channel] {
    // A call that waited for a thread while its client left is not started at all.
    Reply reply = gone->stopped() ? Reply::error(503, "请求已取消") : runGuarded(work, *gone);
    channel->try_send(boost::system::error_code(), std::move(reply));
  });
  HangUpWatch watch(stream.socket(), gone);
  auto [error, reply] = co_await channel->async_receive(asio::as_tuple(asio::use_awaitable));
  if (error) co_return Reply::error(500, messages::kInternal);
  co_return std::move(reply);
}

}  // namespace tovani
