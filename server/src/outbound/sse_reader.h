#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovani::outbound {

// Splits a server-sent event stream into the payloads of its "data:" lines as
// bytes arrive; a line cut between two pieces is completed by the next one.
class SseReader {
 public:
  std::vector<std::string> feed(std::string_view bytes);
  // The payload of an unterminated last line, if the stream ended inside one.
  std::vector<std::string> finish();

 private:
  void consume(std::string_view line, std::vector<std::string>& payloads) const;
  std::string buffer_;
};

}  // namespace tovani::outbound
