/*
 * Streams a JSON body through Boost.JSON's basic_parser and keeps the string members of the
 * top-level object. Keys and strings may arrive in several parts, which the handler collects until
 * the closing call. depth_ tells top-level members from nested ones, which are parsed but dropped.
 * The UploadBody constructor runs the whole parse, after which text() is a plain map lookup.
 */
#include "assets/upload_body.h"

#include <boost/json/basic_parser_impl.hpp>

#include "util/api_error.h"

namespace tovani {

namespace json = boost::json;
using boost::system::error_code;

class UploadBodyHandler {
 public:
  // The parser requires these limits of its handler; the largest size_t leaves the sizes unbounded
  // here.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  UploadBodyHandler(std::string_view body, UploadBody& target) : body_(body), target_(target) {}
  bool rootIsObject = false;

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_object_begin(error_code&) {
    if (depth_ == 0) rootIsObject = true;
    ++depth_;
    return true;
  }
  bool on_object_end(std::size_t, error_code&) { return leave(); }
  bool on_array_begin(error_code&) {
    if (depth_ == 0) rootIsObject = false;
    ++depth_;
    return true;
  }
  bool on_array_end(std::size_t, error_code&) { return leave(); }
  bool on_key_part(json::string_view part, std::size_t, error_code&) {
    if (depth_ == 1) key_.append(part.data(), part.size());
    return true;
  }
  bool on_key(json::string_view part, std::size_t, error_code&) {
    if (depth_ == 1) {
      key_.append(part.data(), part.size());
      currentKey_ = std::move(key_);
      key_.clear();
      // Forgets an earlier value under the same key, so the last member wins even when it is not
      // text: after {"a":"x","a":1}, "a" reads as absent.
      target_.texts_.erase(currentKey_);
    }
    return true;
  }
  bool on_string_part(json::string_view part, std::size_t, error_code&) {
    if (depth_ == 1) parts_.append(part.data(), part.size());
    return true;
  }
  bool on_string(json::string_view part, std::size_t, error_code&) {
    if (depth_ != 1) return true;
    // A value handed over in one piece from inside the body needs no copy.
    if (parts_.empty() && part.data() >= body_.data() && part.data() + part.size() <= body_.data() + body_.size()) {
      target_.texts_[currentKey_] = std::string_view(part.data(), part.size());
    } else {
      parts_.append(part.data(), part.size());
      // A deque does not move its elements when it grows at the end, so views of earlier strings
      // stay valid; a vector could move them.
      target_.texts_[currentKey_] = target_.unescaped_.emplace_back(std::move(parts_));
    }
    parts_.clear();
    return true;
  }
  bool on_number_part(json::string_view, error_code&) { return true; }
  bool on_int64(std::int64_t, json::string_view, error_code&) { return true; }
  bool on_uint64(std::uint64_t, json::string_view, error_code&) { return true; }
  bool on_double(double, json::string_view, error_code&) { return true; }
  bool on_bool(bool, error_code&) { return true; }
  bool on_null(error_code&) { return true; }
  bool on_comment_part(json::string_view, error_code&) { return true; }
  bool on_comment(json::string_view, error_code&) { return true; }

 private:
  bool leave() {
    --depth_;
    return true;
  }

  std::string_view body_;
  UploadBody& target_;
  int depth_ = 0;
  std::string key_;
  std::string currentKey_;
  std::string parts_;
};

UploadBody::UploadBody(std::string_view body) {
  json::basic_parser<UploadBodyHandler> parser(json::parse_options{}, body, *this);
  error_code ec;
  const auto used = parser.write_some(false, body.data(), body.size(), ec);
  // Besides syntax errors, this turns down text left over after the document and a root that is an
  // array or a plain value, for which rootIsObject stays false.
  if (ec || used != body.size() || !parser.done() || !parser.handler().rootIsObject) throw badRequest();
}

// The view points into the constructor's body or into this object's own strings, so both must
// outlive it.
std::optional<std::string_view> UploadBody::text(const std::string& key) const {
  const auto found = texts_.find(key);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

}  // namespace tovani
