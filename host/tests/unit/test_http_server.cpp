/*
 * Runs a small HTTP server on a loopback socket so tests can script each answer and look at what
 * arrived. The constructor binds, listens and starts the acceptor thread; that thread hands each
 * accepted socket to a new thread, which parses one request, records it, asks the responder for
 * raw bytes and closes the socket. The request log and the thread list are shared under one mutex.
 * StalledService builds on this with a responder that blocks on a future.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tovani::testing {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative char values.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// False covers both an orderly close (0) and a socket error (negative).
bool readMore(int client, std::string& buffer) {
  char chunk[4096];
  const ssize_t count = ::recv(client, chunk, sizeof chunk, 0);
  if (count <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(count));
  return true;
}

// One recv may hold part of the head or already some of the body, so everything gathers in
// `buffer` and is cut by offsets.
ReceivedRequest parse(int client, std::string& buffer) {
  std::size_t headEnd;
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (!readMore(client, buffer)) throw std::runtime_error("connection closed before the head");
  }
  ReceivedRequest request;
  std::size_t lineEnd = buffer.find("\r\n");
  const std::string requestLine = buffer.substr(0, lineEnd);
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = requestLine.substr(0, firstSpace);
  // For "GET /a HTTP/1.1" the spaces sit at 3 and 6, so the target is 6 - 3 - 1 = 2 characters
  // from index 4.
  request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  // The last header line ends at headEnd, which moves `start` past it and stops the loop; without
  // headers it never runs.
  for (std::size_t start = lineEnd + 2; start < headEnd; start = lineEnd + 2) {
    lineEnd = buffer.find("\r\n", start);
    const std::string line = buffer.substr(start, lineEnd - start);
    const auto colon = line.find(':');
    request.headers[lower(line.substr(0, colon))] = line.substr(line.find_first_not_of(' ', colon + 1));
  }
  const std::size_t length =
      request.headers.contains("content-length") ? std::stoul(request.headers["content-length"]) : 0;
  // A client that closes early leaves a shorter body than it announced, and the request is still
  // returned.
  while (buffer.size() < headEnd + 4 + length) {
    if (!readMore(client, buffer)) break;
  }
  request.body = buffer.substr(headEnd + 4, length);
  return request;
}

}  // namespace

TestHttpServer::TestHttpServer(Responder responder) : responder_(std::move(responder)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
    throw std::runtime_error("test server cannot listen");
  }
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  // Set before the shutdown, which wakes the blocked accept with an error so that the acceptor
  // loop ends.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  acceptor_.join();
  std::lock_guard lock(mutex_);
  for (auto& connection : connections_) connection.join();
}

std::string TestHttpServer::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> TestHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// Each line in `extraHeaders` must bring its own "\r\n", because the blank line that ends the head
// follows directly.
std::string TestHttpServer::reply(int status, const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void TestHttpServer::acceptLoop() {
  while (!stopping_) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, client] { serve(client); });
  }
}

void TestHttpServer::serve(int client) {
  std::string buffer;
  try {
    ReceivedRequest request = parse(client, buffer);
    {
      // Recorded before the responder runs, and unlocked again before it, so received() shows a
      // request whose answer is still blocked.
      std::lock_guard lock(mutex_);
      received_.push_back(request);
    }
    const std::string answer = responder_(request);
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
  } catch (const std::exception&) {
    // A client that gave up mid-request simply gets no answer.
  }
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
}

StalledService::StalledService()
    : released_(release_.get_future().share()), server_([released = released_](const ReceivedRequest&) {
        // The lambda holds its own copy of the shared future, so each connection thread can wait
        // on it. The empty answer then closes the connection without a byte.
        released.wait();
        return std::string();
      }) {}

// Must happen before server_ is destroyed, since its destructor joins the threads that wait here.
StalledService::~StalledService() { release_.set_value(); }

}  // namespace tovani::testing
