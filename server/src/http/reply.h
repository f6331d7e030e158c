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

#include "util/stop_signal.h"

namespace tovani {

struct Reply;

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
  // Answers with `reply` in place of the stream; only before the first piece,
  // while the status can still change.
  virtual void fail(Reply reply) = 0;
  // Stops as soon as the client goes away, even while nothing is written.
  virtual const StopSignal& clientGone() const = 0;
};

// Produces a body piece by piece on the long-work pool; returning ends the body.
using StreamProducer = std::function<void(StreamSink&)>;

// Work that waits on something slow (the model provider). It runs on the
// long-work pool, never on the request pool, and is told when its client goes away.
using LongWork = std::function<Reply(const StopSignal& clientGone)>;

// One HTTP answer as handlers produce it; the server writes it out.
struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::optional<FileSlice> file;  // when set, replaces body
  StreamProducer stream;          // when set, replaces body: sent chunked as it is produced
  LongWork later;                 // when set, the reply is the one this work returns

  Reply& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  static Reply json(const boost::json::value& value, int status = 200);
  static Reply error(int status, std::string_view message);
  static Reply ok();  // {"ok":true}
  static Reply bytes(std::string body, std::string contentType, int status = 200);
  static Reply streamed(std::string contentType, StreamProducer producer);
  static Reply deferred(LongWork work);
};

}  // namespace tovani
