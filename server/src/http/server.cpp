/*
 * Accepts connections and serves HTTP requests on them with coroutines on the I/O threads, while
 * handlers, session checks and file reads run on worker pools. For each connection,
 * serveConnection loops: readRequest judges the head and then reads the body, answer runs dispatch
 * on the chosen lane, and the reply goes out from memory, from a file or as a stream. A refused
 * request ends the connection after its answer. Lanes, mounts, the site and the session check are
 * read without locking while requests are served, so set them up before run.
 */
#include "http/server.h"

#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <thread>

#include "http/client_address.h"
#include "http/framing.h"
#include "http/stream_writer.h"
#include "http/url.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Makes an awaited operation return its error code in a tuple instead of throwing, so a lost
// connection is an ordinary result here.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kFileChunk = 256 * 1024;
constexpr auto kTransferTimeout = std::chrono::minutes(10);
// Once its grace time is over, a body must average at least this many bytes a second.
constexpr std::uint64_t kSlowestBody = 16 * 1024;
// Out of descriptors, accepting again at once would only spin.
constexpr auto kAcceptBackOff = std::chrono::milliseconds(100);
constexpr const char* kBusy = "服务器繁忙，请稍后再试";
// A request turned away from a full lane hears so only after the time its
// answer tells it to wait: a flood that asks again at once then costs the
// service a timer per client and second, not a request per moment.
constexpr auto kBusyPause = std::chrono::seconds(1);

using RequestParser = http::request_parser<http::string_body>;

// Splits the target at the first "?": "/a/b?x=1" gives the path "/a/b", still percent-encoded
// because the router decodes single segments. The body stays empty; readRequest adds it last.
Request requestHead(const http::request_header<>& head, std::string clientAddress) {
  Request request;
  request.method = std::string(head.method_string());
  const auto target = std::string_view(head.target().data(), head.target().size());
  const auto mark = target.find('?');
  request.path = std::string(target.substr(0, mark));
  if (mark != std::string_view::npos) request.query = splitTarget(target).query;
  for (const auto& field : head) {
    // Request::header compares names exactly, so they must be stored in lower case. Repeated
    // headers stay separate entries, and a lookup returns the first.
    request.headers.emplace_back(asciiLower(std::string_view(field.name_string().data(), field.name_string().size())),
                                 std::string(field.value()));
  }
  request.clientAddress = std::move(clientAddress);
  return request;
}

// The slash in the second test keeps a path such as "/apix" out of the API.
bool isApiPath(std::string_view path) { return path == "/api" || startsWith(path, "/api/"); }

// HTTP allows no body with 1xx, 204 and 304 answers, so writeReply sends neither a length nor
// content for them.
bool mayCarryBody(int status) { return status != 204 && status != 304 && status >= 200; }

bool outOfResources(const boost::system::error_code& ec) {
  using boost::system::errc::errc_t;
  return ec == errc_t::too_many_files_open || ec == errc_t::too_many_files_open_in_system ||
         ec == errc_t::no_buffer_space || ec == errc_t::not_enough_memory;
}

// Reads a piece of an open file on the worker pool: a disk that is slow to
// answer holds up a worker, never the I/O threads.
asio::awaitable<bool> readPiece(asio::thread_pool& pool, int descriptor, char* data, std::size_t size,
                                std::uint64_t offset) {
  // The calling coroutine is suspended until the read ends, which keeps the memory behind data
  // alive for the worker.
  co_return co_await asio::co_spawn(
      pool,
      [=]() -> asio::awaitable<bool> {
        std::size_t done = 0;
        while (done < size) {
          // pread takes its position as an argument and leaves the descriptor's own offset alone,
          // so replies that share one open file don't disturb each other. It may return fewer
          // bytes than asked, hence the loop.
          const auto read = ::pread(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
          if (read < 0 && errno == EINTR) continue;
          if (read <= 0) co_return false;  // an error, or the file shrank under us
          done += static_cast<std::size_t>(read);
        }
        co_return true;
      },
      asio::use_awaitable);
}

// Writes the head, then the body from memory or from the file in pieces.
asio::awaitable<bool> writeReply(beast::tcp_stream& stream, Reply& reply, bool headOnly, bool keepAlive,
                                 unsigned version, asio::thread_pool& pool) {
  // Returns false when the connection can't be used any further. The reply's body is moved out on
  // the in-memory path, so a reply can be written only once.
  http::response<http::empty_body> head{static_cast<http::status>(reply.status), version};
  for (const auto& [name, value] : reply.headers) head.insert(name, value);
  head.keep_alive(keepAlive);
  const std::uint64_t length = reply.file ? reply.file->length : reply.body.size();
  // The length is set for HEAD too, where no body follows, so the client learns the size of the
  // reply's body.
  if (mayCarryBody(reply.status)) head.content_length(length);

  // Set once for the whole reply: the head and all file pieces share these ten minutes.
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
  // One buffer serves all pieces and is no larger than the file slice. A slice of 600 KiB goes out
  // as 256, 256 and 88 KiB; an empty one skips the loop.
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(length, kFileChunk)));
  for (std::uint64_t sent = 0; sent < length;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(length - sent, piece.size()));
    // The head has already promised the full length, so after a failed read the only way to tell
    // the client is to end the connection.
    if (!co_await readPiece(pool, reply.file->file->descriptor(), piece.data(), size, reply.file->offset + sent)) {
      co_return false;
    }
    auto [pieceError, pieceWritten] = co_await asio::async_write(stream, asio::buffer(piece.data(), size), kTuple);
    if (pieceError) co_return false;
    sent += size;
  }
  co_return true;
}

// After refusing a request, read and drop what the client still sends for a
// short while: closing on unread data would reset the connection before the
// client has read the refusal.
asio::awaitable<void> drainRequest(beast::tcp_stream& stream) {
  constexpr std::uint64_t kMostDrained = 16 * 1024 * 1024;
  beast::error_code ignored;
  // Closing the sending side first tells the client that the answer is complete, while its own
  // data can still be read.
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  // The two seconds cover the whole drain, not each read, so a client that keeps sending can't
  // prolong it.
  stream.expires_after(std::chrono::seconds(2));
  std::vector<char> scratch(64 * 1024);
  for (std::uint64_t drained = 0; drained < kMostDrained;) {
    auto [ec, read] = co_await stream.async_read_some(asio::buffer(scratch), kTuple);
    if (ec) co_return;
    drained += read;
  }
}

// Reads the rest of a body whose head has been read. Each piece must come
// within the time-out, and after it the body must keep up a modest average
// rate, so that a body trickling in is dropped rather than held for long.
// A chunked body takes its share of the budget as it grows.
asio::awaitable<beast::error_code> readBody(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                            RequestParser& parser, BodyBudget::Share& share,
                                            std::chrono::milliseconds timeout) {
  const auto started = Clock::now();
  while (!parser.is_done()) {
    const auto received = parser.get().body().size();
    // The deadline moves with what has arrived: after 160 KiB it lies ten seconds beyond the
    // time-out. The division rounds down, so the first 16 KiB add nothing.
    const auto deadline = started + timeout + std::chrono::seconds(received / kSlowestBody);
    const auto now = Clock::now();
    if (now >= deadline) co_return beast::error::timeout;
    // The shorter limit wins, so a single read can't wait past the overall deadline.
    stream.expires_after(std::min<Clock::duration>(timeout, deadline - now));
    auto [ec, read] = co_await http::async_read_some(stream, buffer, parser, kTuple);
    if (ec) co_return ec;
    // growTo is given the total so far, not the latest piece. An announced body has already
    // claimed its full length in readRequest. The error returned here becomes a 503 there.
    if (parser.chunked() && !share.growTo(parser.get().body().size())) co_return asio::error::no_buffer_space;
  }
  co_return beast::error_code();
}

// A connection beyond the limit gets a short answer instead of a silent close.
asio::awaitable<void> turnAway(tcp::socket socket) {
  beast::tcp_stream stream(std::move(socket));
  Reply reply = Reply::error(503, kBusy);
  reply.header("Retry-After", "1");
  // The request is never read, so its version is unknown and the answer uses HTTP/1.1, written as
  // 11.
  http::response<http::string_body> answer{http::status::service_unavailable, 11};
  for (const auto& [name, value] : reply.headers) answer.insert(name, value);
  answer.keep_alive(false);
  answer.body() = std::move(reply.body);
  answer.prepare_payload();
  stream.expires_after(std::chrono::seconds(1));
  co_await http::async_write(stream, answer, kTuple);
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

}  // namespace

// Binds and listens at once, so an unusable address or port throws here, and port() can report the
// actual port before run, even if the configured one is 0. Connections are accepted only once run
// starts.
HttpServer::HttpServer(const HttpServerConfig& config, Router& api)
    : config_(config),
      api_(api),
      cors_({}),
      workers_(config.workerThreads),
      longWork_(config.longWorkThreads),
      bodyBudget_(config.limits.bodyBudgetBytes),
      acceptor_(io_),
      stopSignals_(io_, SIGINT, SIGTERM) {
  const tcp::endpoint endpoint(asio::ip::make_address(config.host), config.port);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
}

// Jobs on the lanes refer to this server, so they must end before its members go. This also covers
// a server that was never run.
HttpServer::~HttpServer() {
  workers_.join();
  for (auto& [name, lane] : lanes_) lane->join();
}

std::uint16_t HttpServer::port() const { return acceptor_.local_endpoint().port(); }

void HttpServer::mount(std::string prefix, Handler handler) { mounts_.emplace_back(std::move(prefix), std::move(handler)); }

void HttpServer::serveSite(StaticSite site) { site_.emplace(std::move(site)); }

void HttpServer::allowOrigins(std::vector<std::string> origins) { cors_ = CorsPolicy(std::move(origins)); }

// A route picks its lane by this name in RouteOptions. Adding a name again replaces the earlier
// lane.
void HttpServer::addLane(const std::string& name, unsigned threads, std::size_t capacity, std::string busyMessage) {
  lanes_[name] = std::make_unique<WorkLane>(threads, capacity, std::move(busyMessage));
}

void HttpServer::checkSessionsWith(std::function<bool(const Request&)> signedIn) { signedIn_ = std::move(signedIn); }

// Blocks until SIGINT or SIGTERM, then waits for the pools. Stopping io_ ends the I/O loops
// without waiting for open connections, so replies still being written are cut off.
void HttpServer::run(unsigned ioThreads) {
  stopSignals_.async_wait([this](const boost::system::error_code&, int) {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    io_.stop();
  });
  asio::co_spawn(io_, acceptLoop(), asio::detached);
  std::vector<std::thread> threads;
  // The calling thread is an I/O thread as well, so 4 starts three more, and 0 or 1 starts none.
  for (unsigned i = 1; i < ioThreads; ++i) threads.emplace_back([this] { io_.run(); });
  io_.run();
  for (auto& thread : threads) thread.join();
  // Long work is told to stop before it is waited for; jobs on the lanes are simply left to
  // finish.
  longWork_.stopAll();
  workers_.join();
  for (auto& [name, lane] : lanes_) lane->join();
}

asio::awaitable<void> HttpServer::acceptLoop() {
  asio::steady_timer backOff(io_);
  for (;;) {
    // Each connection gets its own strand, so its coroutine and timers never run on two I/O
    // threads at once and need no lock.
    auto [ec, socket] = co_await acceptor_.async_accept(asio::make_strand(io_), kTuple);
    // Closing the acceptor in run ends this loop; any other error leads to another attempt.
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) co_return;
    if (ec) {
      if (outOfResources(ec)) {
        backOff.expires_after(kAcceptBackOff);
        co_await backOff.async_wait(kTuple);
      }
      continue;
    }
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    auto executor = socket.get_executor();
    // Only this loop raises the count, so nothing can slip in between the check and the increment.
    // Connections being turned away are not counted.
    if (connections_.load() >= config_.limits.maxConnections) {
      asio::co_spawn(executor, turnAway(std::move(socket)), asio::detached);
      continue;
    }
    connections_.fetch_add(1);
    // The completion handler also runs when the coroutine ends with an exception, so the count
    // drops either way.
    asio::co_spawn(executor, serveConnection(std::move(socket)),
                   [this](const std::exception_ptr&) { connections_.fetch_sub(1); });
  }
}

// One request read off a connection, with what is decided about it from its head.
struct HttpServer::Incoming {
  Request request;
  std::optional<Router::Match> match;  // for paths under /api
  std::optional<Refusal> refusal;      // answer this and end the connection
  bool ended = false;                  // the client left or was too slow: nothing to answer
  bool keepAlive = false;
  unsigned version = 11;
  std::string origin;
};

asio::awaitable<void> HttpServer::serveConnection(tcp::socket socket) {
  // The address must be taken before the socket is moved into the stream. A client that has
  // already left gives an error, and the address stays empty.
  boost::system::error_code peerError;
  const auto peer = socket.remote_endpoint(peerError);
  const std::string peerAddress = peerError ? "" : peer.address().to_string();
  beast::tcp_stream stream(std::move(socket));
  // Lives as long as the connection, because a read may already bring in the start of the next
  // request, which the next round must find here.
  beast::flat_buffer buffer;
  for (;;) {
    Incoming incoming;
    co_await readRequest(stream, buffer, peerAddress, incoming);
    if (incoming.ended) break;
    if (incoming.refusal) {
      Reply reply = Reply::error(incoming.refusal->status, incoming.refusal->message);
      if (incoming.refusal->status == 503) reply.header("Retry-After", "1");
      cors_.decorate(reply, incoming.origin);
      // Draining makes sense only if the refusal went out. The connection then closes, since
      // unread body bytes would otherwise be taken for the next request.
      if (co_await writeReply(stream, reply, false, false, incoming.version, workers_.pool())) {
        co_await drainRequest(stream);
      }
      break;
    }
    Reply reply;
    co_await answer(stream, incoming, reply);
    const bool headOnly = incoming.request.method == "HEAD";
    // A HEAD request for a streamed reply falls through to writeReply, which sends the headers
    // alone, and the producer never runs.
    if (reply.stream && !headOnly) {
      // The result alone decides whether the connection goes on, so keepAlive is not tested again
      // here.
      if (!co_await writeStreamedReply(stream, reply, incoming.keepAlive, incoming.version, longWork_)) break;
      continue;
    }
    if (!co_await writeReply(stream, reply, headOnly, incoming.keepAlive, incoming.version, workers_.pool()) ||
        !incoming.keepAlive) {
      break;
    }
  }
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

// Sets one of three outcomes: ended when nobody is left to answer, refusal when an error must be
// sent, or a complete request. Checks run from the cheapest to the body itself, so a refused body
// is not held in memory.
asio::awaitable<void> HttpServer::readRequest(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                              const std::string& peerAddress, Incoming& incoming) {
  const HttpLimits& limits = config_.limits;
  // A connection may wait long for its next request; once that begins, its
  // head must arrive within the request time-out.
  if (buffer.size() == 0) {
    stream.expires_after(limits.keepAliveTimeout);
    // Reads raw bytes first so that the idle wait has its own time-out. Bytes left over from the
    // previous read skip this wait.
    auto [idleError, read] = co_await stream.async_read_some(buffer.prepare(4096), kTuple);
    if (idleError) {
      incoming.ended = true;
      co_return;
    }
    buffer.commit(read);
  }
  RequestParser parser;
  parser.header_limit(kHeaderLimit);
  // The limit applies once the head is in: set before, Beast would fail the
  // head of an announced large body and the client would get no answer.
  parser.body_limit(boost::none);
  stream.expires_after(limits.requestTimeout);
  auto [headError, headRead] = co_await http::async_read_header(stream, buffer, parser, kTuple);
  if (headError) {
    incoming.refusal = refusalFor(headError, parser.get().target().size(), kSmallBodyBytes);
    // An error for which refusalFor has no answer means the connection just ends.
    incoming.ended = !incoming.refusal;
    co_return;
  }

  const auto& head = parser.get();
  incoming.version = head.version();
  incoming.origin = std::string(head[http::field::origin]);
  // A transfer coding that does not end in chunked, such as "gzip" alone, leaves the body without
  // a length the parser can rely on.
  const bool unknownCoding = head.count(http::field::transfer_encoding) > 0 && !parser.chunked();
  incoming.refusal = checkHead(head.target().size(), unknownCoding);
  if (incoming.refusal) co_return;
  const auto forwarded = head.find("X-Forwarded-For");
  const auto forwardedFor =
      forwarded == head.end() ? std::nullopt : std::optional<std::string_view>(forwarded->value());
  incoming.request = requestHead(head, clientAddress(peerAddress, forwardedFor, config_.trustedProxies));
  Request& request = incoming.request;
  if (isApiPath(request.path)) {
    // Routes are written without the prefix: "/api/projects/7" is matched as "/projects/7". Mounts
    // and the site see the full path.
    request.path.erase(0, 4);
    incoming.match = api_.match(request.method, request.path);
  }

  // Everything about the body is decided from the head, before any of it is read.
  const std::uint64_t limit = bodyLimit(incoming.match ? &*incoming.match : nullptr);
  const auto announced = parser.content_length();
  const bool hasBody = parser.chunked() || (announced && *announced > 0);
  if (announced && *announced > limit) {
    incoming.refusal = tooLarge(limit);
    co_return;
  }
  // A chunked body has no announced length, so it is treated as possibly large. The check runs
  // before the body is read and must decide from the head; request.body is still empty.
  if (hasBody && limit > kSmallBodyBytes && (!announced || *announced > kSmallBodyBytes) && signedIn_) {
    const bool allowed = co_await asio::co_spawn(
        workers_.pool(), [this, &request]() -> asio::awaitable<bool> { co_return signedIn_(request); },
        asio::use_awaitable);
    if (!allowed) {
      incoming.refusal = Refusal{401, messages::kSessionExpired};
      co_return;
    }
  }
  BodyBudget::Share share(bodyBudget_);
  // The full announced length is claimed before reading, so a body that can't fit the budget is
  // refused at the start rather than halfway.
  if (announced && !share.growTo(*announced)) {
    incoming.refusal = Refusal{503, kBusy};
    co_return;
  }
  // Sent only after all checks on the head, so a client that waits for this go-ahead doesn't send
  // a body that would be refused.
  if (hasBody && beast::iequals(head[http::field::expect], "100-continue")) {
    http::response<http::empty_body> proceed{http::status::continue_, incoming.version};
    auto [continueError, continueWritten] = co_await http::async_write(stream, proceed, kTuple);
    if (continueError) {
      incoming.ended = true;
      co_return;
    }
  }
  if (!parser.is_done()) {
    // Bounds chunked bodies as well, which announced no length to compare with the limit above.
    parser.body_limit(limit);
    const auto bodyError = co_await readBody(stream, buffer, parser, share, limits.requestTimeout);
    if (bodyError) {
      incoming.refusal = bodyError == asio::error::no_buffer_space ? Refusal{503, kBusy}
                                                                   : refusalFor(bodyError, head.target().size(), limit);
      incoming.ended = !incoming.refusal;
      co_return;
    }
  }
  // Set only on success; every earlier return leaves it false.
  incoming.keepAlive = parser.get().keep_alive();
  request.body = std::move(parser.get().body());
}

asio::awaitable<void> HttpServer::answer(beast::tcp_stream& stream, Incoming& incoming, Reply& reply) {
  const Router::Match* match = incoming.match ? &*incoming.match : nullptr;
  // Paths outside the API have no match and run on the ordinary workers.
  WorkLane& lane = laneFor(match);
  // Preflights are answered right here and take no place in a lane.
  if (incoming.request.method == "OPTIONS") {
    reply = cors_.preflight(incoming.origin);
  } else if (!lane.tryEnter()) {
    // The wait is a timer on the connection's own strand and occupies no worker. The connection
    // itself stays usable afterwards if the client asked for that.
    asio::steady_timer pause(stream.get_executor(), kBusyPause);
    co_await pause.async_wait(kTuple);
    reply = Reply::error(429, lane.busyMessage());
    reply.header("Retry-After", std::to_string(kBusyPause.count()));
    cors_.decorate(reply, incoming.origin);
  } else {
    Request& request = incoming.request;
    // The request and match are passed by reference, which holds because this coroutine stays
    // suspended until dispatch returns.
    reply = co_await asio::co_spawn(
        lane.pool(), [this, &request, match]() -> asio::awaitable<Reply> { co_return dispatch(request, match); },
        asio::use_awaitable);
    // The place is given back before any deferred work starts, so slow answers count against the
    // long-work pool and not against this lane.
    lane.leave();
    if (reply.later) reply = co_await runLongWork(stream, std::move(reply.later), longWork_);
    // Comes after the deferred reply has replaced the first one; headers added earlier would be
    // lost with it.
    cors_.decorate(reply, incoming.origin);
  }
}

// Unknown paths and wrong methods get the small limit, as they end in an error anyway. The
// configured maximum caps every size, even when it is below the fixed ones.
std::uint64_t HttpServer::bodyLimit(const Router::Match* match) const {
  const std::uint64_t largest = config_.limits.maxBodyBytes;
  if (!match || !match->route) return std::min(kSmallBodyBytes, largest);
  switch (match->route->options.body) {
    case BodySize::Small:
      return std::min(kSmallBodyBytes, largest);
    case BodySize::Json:
      return std::min(kJsonBodyBytes, largest);
    case BodySize::Large:
      return largest;
  }
  return std::min(kSmallBodyBytes, largest);
}

WorkLane& HttpServer::laneFor(const Router::Match* match) {
  if (!match || !match->route || match->route->options.lane.empty()) return workers_;
  const auto found = lanes_.find(match->route->options.lane);
  // A lane name that was never added falls back to the ordinary workers instead of failing the
  // request.
  return found == lanes_.end() ? workers_ : *found->second;
}

// Runs on a pool thread. ApiError and other standard exceptions become replies here, so the lane's
// place is released in answer as usual.
Reply HttpServer::dispatch(Request& request, const Router::Match* match) {
  try {
    if (match) {
      if (match->status == 405) throw ApiError(405, messages::kMethodNotAllowed);
      if (!match->route) throw ApiError(404, messages::kUnknownRoute);
      // Copied, not moved, because the match is const here.
      request.params = match->params;
      return match->route->handler(request);
    }
    // Mounts are tried in the order added and the first fitting prefix wins, so a longer prefix
    // must be mounted before a shorter one that covers it.
    for (const auto& [prefix, handler] : mounts_) {
      if (startsWith(request.path, prefix)) return handler(request);
    }
    if (site_ && (request.method == "GET" || request.method == "HEAD")) return site_->serve(request.path);
    throw notFound();
  } catch (const ApiError& error) {
    return Reply::error(error.status(), error.what());
  } catch (const std::exception& error) {
    // The details go to the log only; the client gets a general message.
    std::cerr << "tovani-server: " << request.method << " " << request.path << " failed: " << error.what()
              << std::endl;
    return Reply::error(500, messages::kInternal);
  }
}

}  // namespace tovani
