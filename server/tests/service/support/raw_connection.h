#pragma once

#include <chrono>
#include <string>

namespace tovani::testing {

// One TCP connection to a service, for sending what no well-behaved client
// would: broken framing, bodies that trickle, connections that stay idle.
class RawConnection {
 public:
  explicit RawConnection(const std::string& origin);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // False once the service has closed or reset the connection.
  bool send(const std::string& bytes);
  // Tells the service nothing more will come (a half close).
  void finishSending();
  // One answer: its head and as much body as its Content-Length says.
  std::string receiveAnswer(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Everything the service sends until it closes the connection or the time is up.
  std::string receiveAll(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Whether the service closed the connection within the time.
  bool closedWithin(std::chrono::milliseconds limit);

 private:
  int fd_ = -1;
};

// The status code of a raw HTTP answer, or 0 when there is none.
int statusOf(const std::string& answer);

}  // namespace tovani::testing
