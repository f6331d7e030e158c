/*
 * Checks the outline of a canvas document in one pass over its text, without building a JSON tree.
 * Boost.JSON's parser calls a handler as it meets each token; the handler follows the nesting
 * depth and the current root key, and notes what kind of value five known members hold. When the
 * parser has finished, requireCanvasDocument judges those notes and throws a 400 if the text is
 * not valid JSON or a needed member is absent or of the wrong kind.
 */
#include "canvas/canvas_document.h"

#include <boost/json/basic_parser_impl.hpp>
#include <string>

#include "util/api_error.h"

namespace tovani {
namespace {

namespace json = boost::json;
using boost::system::error_code;

enum class Shape { Missing, Object, Array, String, Other };

// Records the shape of each member of the root object; nothing is kept of the values.
class TopLevelShapes {
 public:
  // basic_parser requires its handler to declare these four limits; the largest size_t leaves
  // sizes unbounded here.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  bool rootIsObject = false;
  Shape nodes = Shape::Missing;
  Shape edges = Shape::Missing;
  Shape connections = Shape::Missing;
  Shape viewport = Shape::Missing;
  Shape backgroundMode = Shape::Missing;

  bool on_document_begin(error_code&) { return true; }
  bool on_document_end(error_code&) { return true; }
  bool on_object_begin(error_code&) {
    if (depth_ == 0) rootIsObject = true;
    // The shape is noted before the depth goes up, so a member's value is still seen at depth 1.
    // The root itself arrives at depth 0, where seen() ignores it.
    seen(Shape::Object);
    ++depth_;
    return true;
  }
  bool on_object_end(std::size_t, error_code&) { return leave(); }
  bool on_array_begin(error_code&) {
    seen(Shape::Array);
    ++depth_;
    return true;
  }
  bool on_array_end(std::size_t, error_code&) { return leave(); }
  // The parser may deliver a key in pieces. They gather in pendingKey_ until on_key brings the
  // last one.
  bool on_key_part(json::string_view part, std::size_t, error_code&) {
    if (depth_ == 1) pendingKey_.append(part.data(), part.size());
    return true;
  }
  bool on_key(json::string_view part, std::size_t, error_code&) {
    if (depth_ == 1) {
      pendingKey_.append(part.data(), part.size());
      key_ = std::move(pendingKey_);
      // A moved-from string has no guaranteed content, so it is emptied before the next key is
      // gathered.
      pendingKey_.clear();
    }
    return true;
  }
  bool on_string_part(json::string_view, std::size_t, error_code&) { return true; }
  bool on_string(json::string_view, std::size_t, error_code&) { return seen(Shape::String); }
  bool on_number_part(json::string_view, error_code&) { return true; }
  bool on_int64(std::int64_t, json::string_view, error_code&) { return seen(Shape::Other); }
  bool on_uint64(std::uint64_t, json::string_view, error_code&) { return seen(Shape::Other); }
  bool on_double(double, json::string_view, error_code&) { return seen(Shape::Other); }
  bool on_bool(bool, error_code&) { return seen(Shape::Other); }
  bool on_null(error_code&) { return seen(Shape::Other); }
  bool on_comment_part(json::string_view, error_code&) { return true; }
  bool on_comment(json::string_view, error_code&) { return true; }

 private:
  bool seen(Shape shape) {
    // Only direct members of the root count: in {"nodes":[{"edges":[]}]} the inner list begins at
    // depth 3 and does not pass for the document's edges. When a root key is repeated, the last
    // value decides.
    if (depth_ != 1) return true;
    if (key_ == "nodes") nodes = shape;
    else if (key_ == "edges") edges = shape;
    else if (key_ == "connections") connections = shape;
    else if (key_ == "viewport") viewport = shape;
    else if (key_ == "backgroundMode") backgroundMode = shape;
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  std::string key_;
  std::string pendingKey_;
};

}  // namespace

void requireCanvasDocument(std::string_view text) {
  json::parse_options options;
  options.max_depth = 1024;  // director scenes nest deeply inside nodes
  json::basic_parser<TopLevelShapes> parser(options);
  error_code ec;
  const auto used = parser.write_some(false, text.data(), text.size(), ec);
  // The parser stops after the first complete value without an error, so text following it shows
  // only as a used count below the full size.
  if (ec || used != text.size() || !parser.done()) throw badRequest("画布数据不是有效的 JSON");
  const auto& shapes = parser.handler();
  // The older name counts only when edges is absent: "edges": null is refused even beside a valid
  // connections list.
  const bool hasEdges = shapes.edges == Shape::Array ||
                        (shapes.edges == Shape::Missing && shapes.connections == Shape::Array);
  if (!shapes.rootIsObject || shapes.nodes != Shape::Array || !hasEdges || shapes.viewport != Shape::Object ||
      shapes.backgroundMode != Shape::String) {
    throw badRequest("画布数据格式不正确：需要 nodes、edges、viewport 和 backgroundMode");
  }
}

}  // namespace tovani
