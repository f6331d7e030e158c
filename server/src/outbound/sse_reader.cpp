/*
 * Collects bytes in a buffer, cuts them into lines and keeps what follows "data:". Each such line
 * yields its own payload; feed() handles complete lines, and finish() takes the remainder once the
 * stream has ended.
 */
#include "outbound/sse_reader.h"

namespace tovani::outbound {

std::vector<std::string> SseReader::feed(std::string_view bytes) {
  buffer_.append(bytes);
  std::vector<std::string> payloads;
  std::size_t start = 0;
  for (std::size_t end; (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(buffer_.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    consume(line, payloads);
  }
  // Drops the finished lines: after "data: a\nda" the buffer holds "da".
  buffer_.erase(0, start);
  return payloads;
}

std::vector<std::string> SseReader::finish() {
  std::vector<std::string> payloads;
  consume(buffer_, payloads);
  buffer_.clear();
  return payloads;
}

void SseReader::consume(std::string_view line, std::vector<std::string>& payloads) const {
  constexpr std::string_view kData = "data:";
  if (line.substr(0, kData.size()) != kData) return;
  line.remove_prefix(kData.size());
  // Only one space goes, so further ones stay in the payload.
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  payloads.emplace_back(line);
}

}  // namespace tovani::outbound
