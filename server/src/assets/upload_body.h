#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// The text members of a JSON object body, read without building a document:
// a value without escapes stays a view into the body, so a data URL of many
// megabytes is not copied. Members of other types read as absent.
class UploadBody {
 public:
  // Throws ApiError 400 when the body is not a JSON object.
  explicit UploadBody(std::string_view body);

  std::optional<std::string_view> text(const std::string& key) const;

 private:
  friend class UploadBodyHandler;
  std::map<std::string, std::string_view> texts_;
  std::deque<std::string> unescaped_;  // values the parser had to rebuild
};

}  // namespace tovani
