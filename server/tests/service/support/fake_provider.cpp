#include "support/fake_provider.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tovani::testing {

FakeProvider::FakeProvider() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    execlp("node", "node", TOVANI_SOURCE_DIR "/tools/fake-provider/server.mjs", nullptr);
    _exit(127);
  }
  close(pipeFds[1]);
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (origin_.empty() && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{pipeFds[0], POLLIN, 0};
    if (poll(&waiting, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
    const auto at = output.find("listening on ");
    const auto end = output.find('\n', at);
    if (at != std::string::npos && end != std::string::npos) origin_ = output.substr(at + 13, end - at - 13);
  }
  close(pipeFds[0]);
  if (origin_.empty()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("fake provider did not start: " + output);
  }
}

FakeProvider::~FakeProvider() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void FakeProvider::control(const std::string& action, const boost::json::value& body) const {
  const auto response = httpRequest("POST", origin_ + "/__control/" + action, boost::json::serialize(body),
                                    {"Content-Type: application/json"});
  if (response.status != 200) throw std::runtime_error("fake provider control " + action + ": " + response.body);
}

boost::json::array FakeProvider::requests() const {
  const auto response = httpRequest("GET", origin_ + "/__control/requests", std::nullopt);
  return response.json().at("data").as_array();
}

}  // namespace tovani::testing
