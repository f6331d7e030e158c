#include "http/long_work.h"

#include <boost/asio.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <cerrno>
#include <iostream>
#include <sys/socket.h>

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

namespace {

enum class Peer { Present, Gone, Unsure };

// A readable socket with nothing to read is normally a closed connection, but
// the readiness may be stale: a read that ran meanwhile can have taken the bytes
// that raised it. Peeking tells an end of stream from nothing to read yet.
Peer peek(tcp::socket& socket) {
  char byte;
  const auto got = ::recv(socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got > 0) return Peer::Present;  // the client already sent its next request
  if (got == 0) return Peer::Gone;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Peer::Unsure;
  return Peer::Gone;
}

void watchForHangUp(tcp::socket& socket, std::shared_ptr<StopSignal> gone, std::shared_ptr<bool> watching) {
  socket.async_wait(tcp::socket::wait_read, [&socket, gone, watching](boost::system::error_code ec) {
    // Runs on the connection's strand: once the watch has ended, the socket may be gone.
    if (!*watching) return;
    if (ec) {
      gone->stop();
      return;
    }
    switch (peek(socket)) {
      case Peer::Gone:
        gone->stop();
        break;
      case Peer::Unsure:
        watchForHangUp(socket, gone, watching);
        break;
      case Peer::Present:
        break;
    }
  });
}

}  // namespace

HangUpWatch::HangUpWatch(tcp::socket& socket, std::shared_ptr<StopSignal> gone)
    : socket_(socket), watching_(std::make_shared<bool>(true)) {
  watchForHangUp(socket_, std::move(gone), watching_);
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
