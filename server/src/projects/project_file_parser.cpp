/*
 * Parses a project file in one pass, building the JSON tree on a Boost.JSON value stack while
 * media strings are diverted to files. A stack of frames records which containers are open and the
 * current key in each, and that path decides where a string goes. A media string is fed piece by
 * piece to a writer, and the file's name is pushed in its place. At the end the tree and the
 * finished writers are handed over together; if parsing fails, the writers are destroyed with the
 * parser.
 */
#include "projects/project_file_parser.h"

#include <boost/json/basic_parser_impl.hpp>
#include <vector>

#include "util/api_error.h"

namespace tovani {
namespace {

namespace json = boost::json;
using boost::system::error_code;

// Builds the document like Boost.JSON's own parser does, but sends the
// strings at assets[].content and assets[].thumbnail.content to files.
class ProjectFileHandler {
 public:
  // basic_parser requires these limits of its handler. The largest value leaves strings, keys and
  // containers without a practical limit, which long base64 strings need.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  explicit ProjectFileHandler(const MediaFolder& media) : media_(media) {}

  json::value release() { return stack_.release(); }
  std::map<std::string, std::unique_ptr<MediaFileWriter>>& files() { return files_; }
  bool mediaBroken() const { return mediaBroken_; }

  bool on_document_begin(error_code&) {
    stack_.reset();
    return true;
  }
  bool on_document_end(error_code&) { return true; }
  bool on_object_begin(error_code&) {
    frames_.push_back({false, {}});
    return true;
  }
  bool on_object_end(std::size_t size, error_code&) {
    frames_.pop_back();
    stack_.push_object(size);
    return true;
  }
  bool on_array_begin(error_code&) {
    frames_.push_back({true, {}});
    return true;
  }
  bool on_array_end(std::size_t size, error_code&) {
    frames_.pop_back();
    stack_.push_array(size);
    return true;
  }
  // A key may come in several parts. They are gathered in `key_` for the path as well as passed to
  // the value stack.
  bool on_key_part(json::string_view part, std::size_t, error_code&) {
    key_.append(part.data(), part.size());
    stack_.push_chars(part);
    return true;
  }
  bool on_key(json::string_view part, std::size_t, error_code&) {
    key_.append(part.data(), part.size());
    stack_.push_key(part);
    // The frame keeps this key until the next one, so it names the value now being parsed.
    frames_.back().key = std::move(key_);
    key_.clear();
    return true;
  }
  bool on_string_part(json::string_view part, std::size_t, error_code& ec) {
    startString();
    if (!writer_) {
      stack_.push_chars(part);
      return true;
    }
    return feed(part, ec);
  }
  bool on_string(json::string_view part, std::size_t, error_code& ec) {
    startString();
    // Ends the string, so that the next one has its own position looked up.
    inString_ = false;
    if (!writer_) {
      stack_.push_string(part);
      return true;
    }
    if (!feed(part, ec)) return false;
    if (!writer_->finish()) return fail(ec);
    const std::string name = writer_->fileName();
    stack_.push_string(name);
    // Moving the writer out leaves `writer_` null, which sends the next ordinary string to the
    // value stack again.
    files_.emplace(name, std::move(writer_));
    return true;
  }
  // Nothing to gather: the number callbacks below receive the finished value.
  bool on_number_part(json::string_view, error_code&) { return true; }
  bool on_int64(std::int64_t value, json::string_view, error_code&) {
    stack_.push_int64(value);
    return true;
  }
  bool on_uint64(std::uint64_t value, json::string_view, error_code&) {
    stack_.push_uint64(value);
    return true;
  }
  bool on_double(double value, json::string_view, error_code&) {
    stack_.push_double(value);
    return true;
  }
  bool on_bool(bool value, error_code&) {
    stack_.push_bool(value);
    return true;
  }
  bool on_null(error_code&) {
    stack_.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, error_code&) { return true; }
  bool on_comment(json::string_view, error_code&) { return true; }

 private:
  struct Frame {
    bool isArray;
    std::string key;
  };

  // assets[i].content or assets[i].thumbnail.content of the root object.
  bool atMediaContent() const {
    const auto keyAt = [this](std::size_t i) -> const std::string& { return frames_[i].key; };
    // For {"assets":[{"content":"..."}]} the frames are the root with key "assets", the array, and
    // the asset with key "content". A thumbnail adds a fourth. Because the depth must match
    // exactly, a "content" key elsewhere, as in a chapter or the canvas, stays plain text.
    if (frames_.size() == 3) {
      return !frames_[0].isArray && keyAt(0) == "assets" && frames_[1].isArray && !frames_[2].isArray &&
             keyAt(2) == "content";
    }
    if (frames_.size() == 4) {
      return !frames_[0].isArray && keyAt(0) == "assets" && frames_[1].isArray && !frames_[2].isArray &&
             keyAt(2) == "thumbnail" && !frames_[3].isArray && keyAt(3) == "content";
    }
    return false;
  }

  // Decides the target at a string's first piece; later pieces follow it. The file gets no
  // extension because the asset's media type may come later in the text.
  void startString() {
    if (inString_) return;
    inString_ = true;
    if (atMediaContent()) writer_ = std::make_unique<MediaFileWriter>(media_, MediaFolder::newFileName(""));
  }

  bool feed(json::string_view part, error_code& ec) {
    if (writer_->feed(std::string_view(part.data(), part.size()))) return true;
    return fail(ec);
  }

  // The error code stops the parser, and the flag tells parseProjectFile that the media was at
  // fault and not the JSON.
  bool fail(error_code& ec) {
    mediaBroken_ = true;
    ec = json::error::syntax;
    return false;
  }

  const MediaFolder& media_;
  json::value_stack stack_;
  std::vector<Frame> frames_;
  std::string key_;
  bool inString_ = false;
  bool mediaBroken_ = false;
  std::unique_ptr<MediaFileWriter> writer_;
  std::map<std::string, std::unique_ptr<MediaFileWriter>> files_;
};

}  // namespace

ParsedProjectFile parseProjectFile(std::string_view text, const MediaFolder& media) {
  json::parse_options options;
  options.max_depth = 1024;  // canvas documents nest director scenes deeply
  json::basic_parser<ProjectFileHandler> parser(options, media);
  error_code ec;
  // The whole text goes in at once; `false` says that no more follows.
  const auto used = parser.write_some(false, text.data(), text.size(), ec);
  // Tested first, since a media failure also sets `ec` and would otherwise be reported as invalid
  // JSON.
  if (parser.handler().mediaBroken()) throw badRequest("导入失败：项目文件中的素材内容无法解码");
  // The parser stops after one complete document, so `used` falls short when other text follows
  // it, as in `{} x`.
  if (ec || used != text.size() || !parser.done()) throw badRequest("导入失败：项目文件不是有效的 JSON");
  return {parser.handler().release(), std::move(parser.handler().files())};
}

}  // namespace tovani
