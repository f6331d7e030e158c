/*
 * Runs one POST on a background thread while the test reads the growing answer. The mutex guards
 * the text shared by the two threads; the status and the leave flag are atomics. The exchange ends
 * when the server finishes, patience runs out or leave() is noticed.
 */
#include "support/stream_reader.h"

#include <curl/curl.h>

namespace tovani::testing {

StreamReader::StreamReader(std::string url, std::string token, std::string body, std::chrono::milliseconds patience)
    : thread_([this, url = std::move(url), token = std::move(token), body = std::move(body), patience] {
        run(url, token, body, patience);
      }) {}

// Waits for the exchange to end, since destroying a running std::thread would terminate the
// program.
StreamReader::~StreamReader() { join(); }

std::string StreamReader::received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void StreamReader::join() {
  // The check makes a second join() harmless, including the destructor's.
  if (thread_.joinable()) thread_.join();
}

std::size_t StreamReader::collect(char* data, std::size_t size, std::size_t count, void* self) {
  auto* reader = static_cast<StreamReader*>(self);
  std::lock_guard lock(reader->mutex_);
  reader->received_.append(data, size * count);
  return size * count;
}

void StreamReader::run(const std::string& url, const std::string& token, const std::string& body,
                       std::chrono::milliseconds patience) {
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // Keeps libcurl from using signals for timeouts, which is needed when it runs off the main
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(patience.count()));
  // libcurl asks this at least once a second; a non-zero answer ends the exchange.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                   +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                     return static_cast<StreamReader*>(self)->leaving_ ? 1 : 0;
                   });
  curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Set only after the exchange, so status() stays 0 while the stream is open.
  status_ = status;
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

}  // namespace tovani::testing
