/*
 * Builds the replies that handlers return: a body held in memory, a producer that streams its
 * body, or work that yields the real reply later. The JSON helpers all end in bytes, which sets
 * status, body and content type.
 */
#include "http/reply.h"

#include <unistd.h>

#include <boost/json.hpp>

namespace tovani {

OpenFile::~OpenFile() {
  // A negative descriptor stands for no open file and is not closed.
  if (descriptor_ >= 0) ::close(descriptor_);
}

Reply Reply::json(const boost::json::value& value, int status) {
  return bytes(boost::json::serialize(value), "application/json; charset=utf-8", status);
}

Reply Reply::error(int status, std::string_view message) {
  boost::json::object error;
  error["message"] = message;
  return json(boost::json::object{{"error", std::move(error)}}, status);
}

Reply Reply::ok() { return json(boost::json::object{{"ok", true}}); }

Reply Reply::bytes(std::string body, std::string contentType, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.header("Content-Type", std::move(contentType));
  return reply;
}

Reply Reply::streamed(std::string contentType, StreamProducer producer) {
  Reply reply;
  reply.stream = std::move(producer);
  reply.header("Content-Type", std::move(contentType));
  // Proxies in front of the service must pass each piece on at once.
  reply.header("Cache-Control", "no-cache");
  // Tells nginx not to buffer this response.
  reply.header("X-Accel-Buffering", "no");
  return reply;
}

Reply Reply::deferred(LongWork work) {
  Reply reply;
  reply.later = std::move(work);
  return reply;
}

}  // namespace tovani
