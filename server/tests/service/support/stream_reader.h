#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tovani::testing {

// Sends a JSON POST on its own thread and collects the answer as it arrives,
// so that a test can look at a stream while it is still open. It hangs up
// after `patience`, as a user who presses stop or closes the window.
class StreamReader {
 public:
  StreamReader(std::string url, std::string token, std::string body,
               std::chrono::milliseconds patience = std::chrono::seconds(60));
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  std::string received();
  // Closes the connection as a client that goes away would; join() to wait for it.
  void leave() { leaving_ = true; }
  void join();
  long status() const { return status_; }

 private:
  static std::size_t collect(char* data, std::size_t size, std::size_t count, void* self);
  void run(const std::string& url, const std::string& token, const std::string& body,
           std::chrono::milliseconds patience);

  std::mutex mutex_;
  std::string received_;
  std::atomic<long> status_{0};
  std::atomic<bool> leaving_{false};
  std::thread thread_;
};

}  // namespace tovani::testing
