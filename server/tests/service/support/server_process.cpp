#include "support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/listening_line.h"

namespace tovani::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tovani-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ServerProcess::ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs) {
  logPath_ = dataDir.string() + ".log";
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> args = {TOVANI_SERVER_BINARY, "--listen", "127.0.0.1:0", "--data", dataDir.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int logFd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(pipeFds[0]);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);

  // The first line names the address; everything after it goes to the log too.
  std::string output;
  origin_ = readListeningOrigin(pipeFds[0], output);
  if (origin_.empty()) {
    stop(SIGKILL);
    close(pipeFds[0]);
    throw std::runtime_error("tovani-server did not start: " + output + log());
  }
  // Keep draining standard output into the log so the server never blocks on it.
  const int readFd = pipeFds[0];
  const std::string logPath = logPath_.string();
  logForwarder_ = fork();
  if (logForwarder_ == 0) {
    const int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    char buffer[4096];
    ssize_t count;
    while ((count = read(readFd, buffer, sizeof buffer)) > 0) {
      if (write(logFd, buffer, static_cast<std::size_t>(count)) < 0) break;
    }
    _exit(0);
  }
  close(readFd);
}

ServerProcess::~ServerProcess() { stop(SIGKILL); }

void ServerProcess::stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  int status = 0;
  // A service that does not stop on its own is a fault for the test to
  // report, not a reason for the whole run to hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The service's last words reach the log once the forwarder has passed them on.
  if (logForwarder_ > 0) {
    waitpid(logForwarder_, nullptr, 0);
    logForwarder_ = -1;
  }
  exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
}

std::string ServerProcess::log() const {
  std::ifstream file(logPath_);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace tovani::testing
