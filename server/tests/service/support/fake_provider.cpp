/*
 * Starts a Node.js server as a child process, learns its address from the line it prints, and from
 * then on talks to it over HTTP. The constructor returns only once that line has come, so requests
 * can follow at once. The destructor ends the child and reaps it.
 */
#include "support/fake_provider.h"


#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/listening_line.h"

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
    // Reached only when node could not be run.
    _exit(127);
  }
  // While the parent held a write end, a child that died early would never show as end of file.
  close(pipeFds[1]);
  std::string output;
  origin_ = readListeningOrigin(pipeFds[0], output);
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
