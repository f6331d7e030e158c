#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovani {

// A file opened by a handler and closed when the last reply holding it is
// gone. Handing over the descriptor rather than a path means the file sent is
// the one the handler checked, whatever happens to its name meanwhile.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// A byte range of an open file, sent in pieces so large media never sit in memory.
struct FileSlice {
  std::shared_ptr<const OpenFile> file;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Receives the pieces of a streamed body as they are produced.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Sends one piece on its way to the client; false once the client has gone,
  // so the producer can stop its own work early.
  virtual bool write(std::string piece) = 0;
};

// Produces a body piece by piece. Runs on a worker thread; returning ends the body.
using StreamProducer = std::function<void(StreamSink&)>;

// One HTTP answer as handlers produce it; the server writes it out.
struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::optional<FileSlice> file;  // when set, replaces body
  StreamProducer stream;          // when set, replaces body: sent chunked as it is produced

  Reply& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  static Reply json(const boost::json::value& value, int status = 200);
  static Reply error(int status, std::string_view message);
  static Reply ok();  // {"ok":true}
  static Reply bytes(std::string body, std::string contentType, int status = 200);
  static Reply streamed(std::string contentType, StreamProducer producer);
};

}  // namespace tovani
