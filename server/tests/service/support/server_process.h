#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tovani::testing {

// A temporary directory removed with everything in it when it goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The real tovani-server executable on a free loopback port. Its standard
// output and error go to a log file in the data directory's parent so tests
// can read what it wrote.
class ServerProcess {
 public:
  explicit ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArgs = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& origin() const { return origin_; }
  pid_t pid() const { return pid_; }
  std::string log() const;
  // SIGTERM by default; waits for the exit, and kills the service if a
  // polite signal has not ended it within a minute (exitStatus() then says so).
  void stop(int signal = 15);
  int exitStatus() const { return exitStatus_; }

 private:
  pid_t pid_ = -1;
  pid_t logForwarder_ = -1;  // copies the service's standard output into the log
  std::string origin_;
  std::filesystem::path logPath_;
  int exitStatus_ = -1;
};

}  // namespace tovani::testing
