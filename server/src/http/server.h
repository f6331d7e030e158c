#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/cors.h"
#include "http/long_work.h"
#include "http/router.h"
#include "http/static_site.h"

namespace tovani {

struct HttpServerConfig {
  std::string host;
  std::uint16_t port = 0;
  std::uint64_t maxBodyBytes = 0;
  unsigned workerThreads = 8;
  unsigned longWorkThreads = 32;  // streamed answers and model calls
};

// Accepts connections on a few I/O threads with one coroutine per connection;
// every handler runs on the worker pool, so database and network work never
// holds up the I/O threads. Requests under /api go to the API router, paths
// under a mounted prefix to its handler, everything else to the static site.
class HttpServer {
 public:
  HttpServer(const HttpServerConfig& config, Router& api);
  ~HttpServer();

  std::uint16_t port() const;
  void mount(std::string prefix, Handler handler);
  void serveSite(StaticSite site);
  void allowOrigins(std::vector<std::string> origins);

  // Serves until SIGINT or SIGTERM; in-flight handlers finish before it returns.
  void run(unsigned ioThreads);

 private:
  boost::asio::awaitable<void> acceptLoop();
  boost::asio::awaitable<void> serveConnection(boost::asio::ip::tcp::socket socket);
  Reply dispatch(Request& request);

  HttpServerConfig config_;
  Router& api_;
  CorsPolicy cors_;
  std::optional<StaticSite> site_;
  std::vector<std::pair<std::string, Handler>> mounts_;
  boost::asio::io_context io_;
  boost::asio::thread_pool workers_;
  // After the I/O context: its work may use requests that connections own.
  LongWorkPool longWork_;
  boost::asio::ip::tcp::acceptor acceptor_;
};

}  // namespace tovani
