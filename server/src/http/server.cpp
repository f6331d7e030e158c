#include "http/server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "http/stream_writer.h"
#include "http/url.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kFileChunk = 256 * 1024;
constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr auto kTransferTimeout = std::chrono::minutes(10);

Request toRequest(http::request<http::string_body>&& message) {
  Request request;
  request.method = std::string(message.method_string());
  const auto target = std::string_view(message.target().data(), message.target().size());
  const auto mark = target.find('?');
  request.path = std::string(target.substr(0, mark));
  if (mark != std::string_view::npos) {
    request.query = splitTarget(target).query;
  }
  for (const auto& field : message) {
    request.headers.emplace_back(asciiLower(std::string_view(field.name_string().data(), field.name_string().size())),
                                 std::string(field.value()));
  }
  request.body = std::move(message.body());
  return request;
}

bool mayCarryBody(int status) { return status != 204 && status != 304 && status >= 200; }

std::string tooLargeMessage(std::uint64_t limit) {
  return "请求内容过大（上限 " + std::to_string(limit / (1024 * 1024)) + " MB）";
}

// Writes the head, then the body from memory or from the file in pieces.
asio::awaitable<bool> writeReply(beast::tcp_stream& stream, Reply& reply, bool headOnly, bool keepAlive,
                                 unsigned version) {
  http::response<http::empty_body> head{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) head.insert(name, value);
  head.keep_alive(keepAlive);
  std::ifstream file;
  std::uint64_t length = reply.body.size();
  if (reply.file) {
    file.open(reply.file->path, std::ios::binary);
    if (!file) {
      reply = Reply::error(404, "文件不存在");
      co_return co_await writeReply(stream, reply, headOnly, keepAlive, version);
    }
    file.seekg(static_cast<std::streamoff>(reply.file->offset));
    length = reply.file->length;
  }
  if (mayCarryBody(reply.status)) head.content_length(length);

  stream.expires_after(kTransferTimeout);
  if (!reply.file && !headOnly && mayCarryBody(reply.status)) {
    // Head and body in one write, so small answers leave in one packet.
    http::response<http::string_body> whole{std::move(head), std::move(reply.body)};
    auto [ec, written] = co_await http::async_write(stream, whole, kTuple);
    co_return !ec;
  }
  http::response_serializer<http::empty_body> serializer{head};
  auto [ec, written] = co_await http::async_write_header(stream, serializer, kTuple);
  if (ec) co_return false;
  if (headOnly || !mayCarryBody(reply.status)) co_return true;
  std::vector<char> chunk(kFileChunk);
  while (length > 0) {
    const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(length, chunk.size()));
    file.read(chunk.data(), want);
    if (file.gcount() != want) co_return false;  // the file shrank under us
    auto [chunkError, chunkWritten] =
        co_await asio::async_write(stream, asio::buffer(chunk.data(), static_cast<std::size_t>(want)), kTuple);
    if (chunkError) co_return false;
    length -= static_cast<std::uint64_t>(want);
  }
  co_return true;
}

// After refusing a body, read and drop what the client still sends for a
// short while: closing on unread data would reset the connection before the
// client has read the refusal.
asio::awaitable<void> drainRequest(beast::tcp_stream& stream) {
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  stream.expires_after(std::chrono::seconds(5));
  std::vector<char> scratch(64 * 1024);
  for (;;) {
    auto [ec, read] = co_await stream.async_read_some(asio::buffer(scratch), kTuple);
    if (ec) co_return;
  }
}

}  // namespace

HttpServer::HttpServer(const HttpServerConfig& config, Router& api)
    : config_(config),
      api_(api),
      cors_({}),
      workers_(config.workerThreads),
      longWork_(config.longWorkThreads),
      acceptor_(io_) {
  const tcp::endpoint endpoint(asio::ip::make_address(config.host), config.port);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
}

HttpServer::~HttpServer() { workers_.join(); }

std::uint16_t HttpServer::port() const { return acceptor_.local_endpoint().port(); }

void HttpServer::mount(std::string prefix, Handler handler) { mounts_.emplace_back(std::move(prefix), std::move(handler)); }

void HttpServer::serveSite(StaticSite site) { site_.emplace(std::move(site)); }

void HttpServer::allowOrigins(std::vector<std::string> origins) { cors_ = CorsPolicy(std::move(origins)); }

void HttpServer::run(unsigned ioThreads) {
  asio::signal_set signals(io_, SIGINT, SIGTERM);
  signals.async_wait([this](const boost::system::error_code&, int) {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    io_.stop();
  });
  asio::co_spawn(io_, acceptLoop(), asio::detached);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < ioThreads; ++i) threads.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& thread : threads) thread.join();
  longWork_.stopAll();
  workers_.join();
}

asio::awaitable<void> HttpServer::acceptLoop() {
  for (;;) {
    auto [ec, socket] = co_await acceptor_.async_accept(asio::make_strand(io_), kTuple);
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) co_return;
    if (ec) continue;
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto executor = socket.get_executor();
    asio::co_spawn(executor, serveConnection(std::move(socket)), asio::detached);
  }
}

asio::awaitable<void> HttpServer::serveConnection(tcp::socket socket) {
  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(64 * 1024);
    // The limit applies once the head is in: set before, Beast would fail the
    // head of an announced large body and the client would get no answer.
    parser.body_limit(boost::none);
    stream.expires_after(kIdleTimeout);
    auto [headError, headRead] = co_await http::async_read_header(stream, buffer, parser, kTuple);
    if (headError) break;
    parser.body_limit(config_.maxBodyBytes);

    const unsigned version = parser.get().version();
    const bool announcedTooLarge =
        parser.content_length() && *parser.content_length() > config_.maxBodyBytes;
    if (!announcedTooLarge && beast::iequals(parser.get()[http::field::expect], "100-continue")) {
      http::response<http::empty_body> proceed{http::status::continue_, version};
      auto [continueError, continueWritten] = co_await http::async_write(stream, proceed, kTuple);
      if (continueError) break;
    }
    beast::error_code bodyError;
    if (!announcedTooLarge) {
      stream.expires_after(kTransferTimeout);
      auto [readError, bodyRead] = co_await http::async_read(stream, buffer, parser, kTuple);
      bodyError = readError;
    }
    if (announcedTooLarge || bodyError == http::error::body_limit) {
      Reply reply = Reply::error(413, tooLargeMessage(config_.maxBodyBytes));
      if (co_await writeReply(stream, reply, false, false, version)) co_await drainRequest(stream);
      break;
    }
    if (bodyError) break;

    const bool keepAlive = parser.get().keep_alive();
    Request request = toRequest(parser.release());
    const std::string origin(request.header("origin").value_or(""));
    Reply reply;
    if (request.method == "OPTIONS") {
      reply = cors_.preflight(origin);
    } else {
      reply = co_await asio::co_spawn(
          workers_, [this, &request]() -> asio::awaitable<Reply> { co_return dispatch(request); },
          asio::use_awaitable);
      if (reply.later) reply = co_await runLongWork(stream, std::move(reply.later), longWork_);
      cors_.decorate(reply, origin);
    }
    if (reply.stream && request.method != "HEAD") {
      if (!co_await writeStreamedReply(stream, reply, keepAlive, version, longWork_)) break;
      continue;
    }
    if (!co_await writeReply(stream, reply, request.method == "HEAD", keepAlive, version) || !keepAlive) break;
  }
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

Reply HttpServer::dispatch(Request& request) {
  try {
    if (request.path == "/api" || startsWith(request.path, "/api/")) {
      request.path.erase(0, 4);
      return api_.resolve(request)(request);
    }
    for (const auto& [prefix, handler] : mounts_) {
      if (startsWith(request.path, prefix)) return handler(request);
    }
    if (site_ && (request.method == "GET" || request.method == "HEAD")) return site_->serve(request.path);
    throw notFound();
  } catch (const ApiError& error) {
    return Reply::error(error.status(), error.what());
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: " << request.method << " " << request.path << " failed: " << error.what()
              << std::endl;
    return Reply::error(500, messages::kInternal);
  }
}

}  // namespace tovani
