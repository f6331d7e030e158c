/*
 * Collects a child's output in short polls until the address line is complete, the output ends or
 * the deadline passes.
 */
#include "support/listening_line.h"

#include <poll.h>
#include <unistd.h>

namespace tovani::testing {

std::string readListeningOrigin(int fd, std::string& output, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
    const auto at = output.find("listening on ");
    const auto end = output.find('\n', at);
    // A read can stop mid-line, so the newline must be there too; 13 is the length of "listening
    // on ".
    if (at != std::string::npos && end != std::string::npos) return output.substr(at + 13, end - at - 13);
  }
  return "";
}

}  // namespace tovani::testing
