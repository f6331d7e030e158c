#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/body_budget.h"
#include "http/cors.h"
#include "http/long_work.h"
#include "http/router.h"
#include "http/static_site.h"
#include "http/work_lane.h"

namespace tovani {

// What one client, or all of them together, may hold of the server.
struct HttpLimits {
  std::uint64_t maxBodyBytes = 256ull * 1024 * 1024;     // the largest body of any route
  std::uint64_t bodyBudgetBytes = 512ull * 1024 * 1024;  // bodies of all connections in memory at once
  std::size_t maxConnections = 512;
  // A request's head and body must keep arriving within this time.
  std::chrono::milliseconds requestTimeout{15000};
  std::chrono::milliseconds keepAliveTimeout{60000};  // an idle connection between requests
};

struct HttpServerConfig {
  std::string host;
  std::uint16_t port = 0;
  unsigned workerThreads = 8;
  unsigned longWorkThreads = 32;  // streamed answers and model calls
  HttpLimits limits;
  std::vector<std::string> trustedProxies;  // peers whose X-Forwarded-For is believed
};

// Bodies a caller who is not signed in may send, whatever the route.
inline constexpr std::uint64_t kSmallBodyBytes = 64 * 1024;
inline constexpr std::uint64_t kJsonBodyBytes = 4 * 1024 * 1024;

// Accepts connections on a few I/O threads with one coroutine per connection;
// every handler runs on a worker pool (its route's lane), so database and
// network work and file reads never hold up the I/O threads. Requests under
// /api go to the API router, paths under a mounted prefix to its handler,
// everything else to the static site.
class HttpServer {
 public:
  HttpServer(const HttpServerConfig& config, Router& api);
  ~HttpServer();

  std::uint16_t port() const;
  void mount(std::string prefix, Handler handler);
  void serveSite(StaticSite site);
  void allowOrigins(std::vector<std::string> origins);
  // A pool of its own for the routes that name it (RouteOptions::lane).
  void addLane(const std::string& name, unsigned threads, std::size_t capacity, std::string busyMessage);
  // Asked, on a worker, before a body beyond the small size is read.
  void checkSessionsWith(std::function<bool(const Request&)> signedIn);

  // Serves until SIGINT or SIGTERM; in-flight handlers finish before it returns.
  void run(unsigned ioThreads);

 private:
  struct Incoming;

  boost::asio::awaitable<void> acceptLoop();
  boost::asio::awaitable<void> serveConnection(boost::asio::ip::tcp::socket socket);
  boost::asio::awaitable<void> readRequest(boost::beast::tcp_stream& stream, boost::beast::flat_buffer& buffer,
                                           const std::string& peerAddress, Incoming& incoming);
  boost::asio::awaitable<void> answer(boost::beast::tcp_stream& stream, Incoming& incoming, Reply& reply);
  // Each takes the API route a request matched, or null for paths outside /api.
  std::uint64_t bodyLimit(const Router::Match* match) const;
  WorkLane& laneFor(const Router::Match* match);
  Reply dispatch(Request& request, const Router::Match* match);

  HttpServerConfig config_;
  Router& api_;
  CorsPolicy cors_;
  std::optional<StaticSite> site_;
  std::vector<std::pair<std::string, Handler>> mounts_;
  std::function<bool(const Request&)> signedIn_;
  boost::asio::io_context io_;
  WorkLane workers_;
  std::map<std::string, std::unique_ptr<WorkLane>> lanes_;
  // After the I/O context: its work may use requests that connections own.
  LongWorkPool longWork_;
  BodyBudget bodyBudget_;
  std::atomic<std::size_t> connections_{0};
  boost::asio::ip::tcp::acceptor acceptor_;
  // Taken when the server is made, before the service says it listens: a stop
  // asked for at once then ends the service cleanly instead of killing it.
  boost::asio::signal_set stopSignals_;
};

}  // namespace tovani
