#include "http/stream_writer.h"

#include <boost/asio.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/beast/http.hpp>
#include <future>
#include <iostream>

namespace tovani {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

using PieceChannel = asio::experimental::concurrent_channel<void(boost::system::error_code, std::string)>;

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kChannelCapacity = 64;
constexpr auto kPieceTimeout = std::chrono::minutes(10);

// Completion handlers of the sending side run wherever the channel finishes
// them, never on the connection's executor, which may already have stopped.
template <typename Handler>
auto anywhere(Handler handler) {
  return asio::bind_executor(asio::system_executor(), std::move(handler));
}

class ChannelSink : public StreamSink {
 public:
  explicit ChannelSink(std::shared_ptr<PieceChannel> channel) : channel_(std::move(channel)) {}

  bool write(std::string piece) override {
    if (piece.empty()) return true;  // an empty chunk would end the body
    std::promise<bool> sent;
    auto done = sent.get_future();
    channel_->async_send(boost::system::error_code(), std::move(piece),
                         anywhere([&sent](boost::system::error_code ec) { sent.set_value(!ec); }));
    return done.get();
  }

 private:
  std::shared_ptr<PieceChannel> channel_;
};

void produce(const std::shared_ptr<PieceChannel>& channel, const StreamProducer& producer) {
  ChannelSink sink(channel);
  try {
    producer(sink);
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: streamed reply failed: " << error.what() << std::endl;
  }
  channel->async_send(asio::error::eof, std::string(), anywhere([](boost::system::error_code) {}));
}

}  // namespace

asio::awaitable<bool> writeStreamedReply(beast::tcp_stream& stream, Reply& reply, bool keepAlive, unsigned version,
                                         asio::thread_pool& workers) {
  const bool chunked = version >= 11;  // an HTTP/1.0 client reads until the connection closes
  http::response<http::empty_body> head{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) head.insert(name, value);
  head.keep_alive(keepAlive && chunked);
  if (chunked) head.chunked(true);

  // Small pieces must not wait for the client's acknowledgement of the previous one.
  boost::system::error_code ignored;
  stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);

  auto channel = std::make_shared<PieceChannel>(co_await asio::this_coro::executor, kChannelCapacity);
  asio::post(workers, [channel, producer = std::move(reply.stream)] { produce(channel, producer); });

  stream.expires_after(kPieceTimeout);
  http::response_serializer<http::empty_body> serializer{head};
  auto [headError, headWritten] = co_await http::async_write_header(stream, serializer, kTuple);
  bool usable = !headError;
  while (usable) {
    auto [ended, piece] = co_await channel->async_receive(kTuple);
    if (ended) break;
    stream.expires_after(kPieceTimeout);
    if (chunked) {
      auto [error, written] = co_await asio::async_write(stream, http::make_chunk(asio::buffer(piece)), kTuple);
      usable = !error;
    } else {
      auto [error, written] = co_await asio::async_write(stream, asio::buffer(piece), kTuple);
      usable = !error;
    }
  }
  // Tells a producer still at work that nobody listens any more.
  channel->close();
  if (!usable) co_return false;
  if (!chunked) co_return false;
  auto [lastError, lastWritten] = co_await asio::async_write(stream, http::make_chunk_last(), kTuple);
  co_return !lastError && keepAlive;
}

}  // namespace tovani
