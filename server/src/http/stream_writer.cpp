#include "http/stream_writer.h"

#include <boost/asio.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/beast/http.hpp>
#include <future>
#include <iostream>
#include <optional>

#include "util/api_error.h"
#include "util/text.h"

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

// What the producer leaves for the writer besides its pieces.
struct Handover {
  std::shared_ptr<PieceChannel> channel;
  std::shared_ptr<StopSignal> gone;
  // A producer waiting for room in the channel must not wait for a writer
  // that will never read again (the client left, the service is stopping).
  std::optional<StopSignal::Wakeup> closeWhenGone;
  std::optional<Reply> failure;  // written only before the first piece is sent
};

class ChannelSink : public StreamSink {
 public:
  explicit ChannelSink(Handover& handover) : handover_(handover) {}

  bool write(std::string piece) override {
    if (piece.empty()) return true;  // an empty chunk would end the body
    if (handover_.gone->stopped()) return false;
    wrote_ = true;
    std::promise<bool> sent;
    auto done = sent.get_future();
    handover_.channel->async_send(boost::system::error_code(), std::move(piece),
                                  anywhere([&sent](boost::system::error_code ec) { sent.set_value(!ec); }));
    return done.get();
  }

  void fail(Reply reply) override {
    if (!wrote_) handover_.failure = std::move(reply);
  }

  const StopSignal& clientGone() const override { return *handover_.gone; }

 private:
  Handover& handover_;
  bool wrote_ = false;
};

void produce(const std::shared_ptr<Handover>& handover, const StreamProducer& producer) {
  ChannelSink sink(*handover);
  try {
    producer(sink);
  } catch (const ApiError& error) {
    sink.fail(Reply::error(error.status(), error.what()));
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: streamed reply failed: " << error.what() << std::endl;
    sink.fail(Reply::error(500, messages::kInternal));
  }
  // The channel orders this after every piece, and the writer reads the
  // failure only once it has received it.
  handover->channel->async_send(asio::error::eof, std::string(), anywhere([](boost::system::error_code) {}));
}

// A failure in place of the stream keeps the headers that are not about the
// stream itself (those the origin policy added).
Reply withConnectionHeaders(Reply failure, const Reply& streamed) {
  for (const auto& [name, value] : streamed.headers) {
    const std::string lower = asciiLower(name);
    if (startsWith(lower, "access-control-") || lower == "vary") failure.header(name, value);
  }
  return failure;
}

asio::awaitable<bool> writeWhole(beast::tcp_stream& stream, Reply reply, bool keepAlive, unsigned version) {
  http::response<http::string_body> message{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) message.insert(name, value);
  message.body() = std::move(reply.body);
  message.keep_alive(keepAlive);
  message.prepare_payload();
  stream.expires_after(kPieceTimeout);
  auto [error, written] = co_await http::async_write(stream, message, kTuple);
  co_return !error && keepAlive;
}

}  // namespace

asio::awaitable<bool> writeStreamedReply(beast::tcp_stream& stream, Reply& reply, bool keepAlive, unsigned version,
                                         LongWorkPool& pool) {
  auto handover = std::make_shared<Handover>();
  handover->channel = std::make_shared<PieceChannel>(co_await asio::this_coro::executor, kChannelCapacity);
  handover->gone = pool.newCall();
  handover->closeWhenGone.emplace(handover->gone.get(), [channel = handover->channel] { channel->close(); });
  HangUpWatch watch(stream.socket(), handover->gone);
  pool.post([handover, producer = std::move(reply.stream)] { produce(handover, producer); });

  boost::system::error_code ended;
  std::string piece;
  std::tie(ended, piece) = co_await handover->channel->async_receive(kTuple);
  // Only the producer's own end says that it is done with the handover.
  if (ended == asio::error::eof && handover->failure) {
    co_return co_await writeWhole(stream, withConnectionHeaders(std::move(*handover->failure), reply), keepAlive,
                                  version);
  }

  const bool chunked = version >= 11;  // an HTTP/1.0 client reads until the connection closes
  http::response<http::empty_body> head{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) head.insert(name, value);
  head.keep_alive(keepAlive && chunked);
  if (chunked) head.chunked(true);

  // Small pieces must not wait for the client's acknowledgement of the previous one.
  boost::system::error_code ignored;
  stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);

  stream.expires_after(kPieceTimeout);
  http::response_serializer<http::empty_body> serializer{head};
  auto [headError, headWritten] = co_await http::async_write_header(stream, serializer, kTuple);
  bool usable = !headError;
  while (usable && !ended) {
    stream.expires_after(kPieceTimeout);
    if (chunked) {
      auto [error, written] = co_await asio::async_write(stream, http::make_chunk(asio::buffer(piece)), kTuple);
      usable = !error;
    } else {
      auto [error, written] = co_await asio::async_write(stream, asio::buffer(piece), kTuple);
      usable = !error;
    }
    if (!usable) break;
    std::tie(ended, piece) = co_await handover->channel->async_receive(kTuple);
  }
  // Tells a producer still at work that nobody listens any more.
  if (!usable) handover->gone->stop();
  handover->channel->close();
  if (!usable || !chunked) co_return false;
  auto [lastError, lastWritten] = co_await asio::async_write(stream, http::make_chunk_last(), kTuple);
  co_return !lastError && keepAlive;
}

}  // namespace tovani
