#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovani::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// A loopback HTTP/1.1 server for relay tests: each connection gets its own
// thread, one request per connection, and the test decides the raw bytes of
// every answer, so broken answers (truncated bodies, bad UTF-8) are possible.
class TestHttpServer {
 public:
  using Responder = std::function<std::string(const ReceivedRequest&)>;

  explicit TestHttpServer(Responder responder);
  ~TestHttpServer();

  std::string origin() const;  // "http://127.0.0.1:PORT"
  std::vector<ReceivedRequest> received() const;

  static std::string reply(int status, const std::string& body, const std::string& extraHeaders = "");

 private:
  void acceptLoop();
  void serve(int client);

  Responder responder_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::vector<std::thread> connections_;
};

// A service that takes every request and then answers nothing until it goes
// away, like one that hangs mid-work.
class StalledService {
 public:
  StalledService();
  ~StalledService();
  std::string origin() const { return server_.origin(); }
  std::size_t requestsTaken() const { return server_.received().size(); }

 private:
  std::promise<void> release_;
  std::shared_future<void> released_;
  TestHttpServer server_;  // last: stopped while the others still exist
};

}  // namespace tovani::testing
