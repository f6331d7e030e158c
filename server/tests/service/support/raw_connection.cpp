/*
 * Drives a plain TCP socket so that a test controls the exact bytes and the moment they are sent.
 * The receiving calls turn their limit into a deadline and poll for the time left, so a slow
 * trickle of bytes cannot stretch the wait. When time runs out, the two that return text give back
 * what has arrived so far instead of throwing.
 */
#include "support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tovani::testing {

RawConnection::RawConnection(const std::string& origin) {
  // Only the port is taken from the origin; the connection always goes to 127.0.0.1.
  const auto colon = origin.rfind(':');
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(origin.substr(colon + 1))));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to " + origin);
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The kernel may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
    // a closed connection into an error instead of a SIGPIPE that would kill the test.
    const auto sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// Answers can still be read afterwards.
void RawConnection::finishSending() { ::shutdown(fd_, SHUT_WR); }

std::string RawConnection::receiveAnswer(std::chrono::milliseconds limit) {
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    const auto headEnd = received.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      const auto field = received.find("Content-Length: ");
      // With no such field, find() gives npos, which is not below headEnd, so the length is 0. A
      // head ending at 80 with length 5 is complete at 89 bytes.
      const std::size_t length = field < headEnd ? std::stoul(received.substr(field + 16)) : 0;
      if (received.size() >= headEnd + 4 + length) return received;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return received;
    const auto read = ::recv(fd_, buffer, sizeof buffer, 0);
    if (read <= 0) return received;
    received.append(buffer, static_cast<std::size_t>(read));
  }
}

std::string RawConnection::receiveAll(std::chrono::milliseconds limit) {
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    const auto read = ::recv(fd_, buffer, sizeof buffer, 0);
    if (read <= 0) break;
    received.append(buffer, static_cast<std::size_t>(read));
  }
  return received;
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    // Bytes that still arrive are thrown away; end of stream and a reset both count as closed.
    if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

int statusOf(const std::string& answer) {
  // "HTTP/1.1 " is 9 characters, so the code sits at 9 to 11 and needs at least 12.
  if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
  return std::stoi(answer.substr(9, 3));
}

}  // namespace tovani::testing
