/*
 * Checks a writing structure against tables of field rules and fills in what is missing.
 * normalizeStructure works on a copy: normalizeBible completes the bible, then a Normalizer goes
 * through the lists named in kLists, item by item and field by field, and into the shots of a
 * scene. The first wrong type stops the work with an error that carries its path. emptyStructure
 * reads the same tables, so a list or bible text added to them reaches both functions.
 */
#include "writing/structure_rules.h"

#include <cmath>
#include <span>

#include "util/api_error.h"

namespace tovani {
namespace {

namespace json = boost::json;

// TextOrNull is for chapterId, where null means no chapter yet. Integer takes whole numbers only
// and Number also fractions such as 2.5. Shots is a list nested in an item, checked with kShot.
enum class FieldType { Text, TextOrNull, Integer, Number, TextList, Shots };

struct FieldRule {
  std::string_view name;
  FieldType type;
};

// All of these are present in a normalized bible, as "" when the input has none.
constexpr std::string_view kBibleTexts[] = {"premise", "genre", "tone", "world", "themes", "rules"};

// The tables list only the fields whose type is checked. "id" is missing from them because
// Normalizer::item handles it for every item, and a member not listed passes through unchecked.
constexpr FieldRule kCharacter[] = {
    {"name", FieldType::Text},        {"role", FieldType::Text},  {"description", FieldType::Text},
    {"goal", FieldType::Text},        {"flaw", FieldType::Text},  {"voice", FieldType::Text},
    {"appearance", FieldType::Text},  {"sortOrder", FieldType::Integer},
};
constexpr FieldRule kLocation[] = {
    {"name", FieldType::Text}, {"description", FieldType::Text}, {"visualNotes", FieldType::Text},
    {"sortOrder", FieldType::Integer},
};
constexpr FieldRule kArc[] = {
    {"title", FieldType::Text},        {"summary", FieldType::Text}, {"objective", FieldType::Text},
    {"conflict", FieldType::Text},     {"turningPoint", FieldType::Text}, {"hook", FieldType::Text},
    {"status", FieldType::Text},       {"sortOrder", FieldType::Integer},
};
constexpr FieldRule kChapterPlan[] = {
    {"chapterId", FieldType::TextOrNull}, {"volumeNo", FieldType::Integer},   {"chapterNo", FieldType::Integer},
    {"title", FieldType::Text},           {"objective", FieldType::Text},     {"conflict", FieldType::Text},
    {"turningPoint", FieldType::Text},    {"hook", FieldType::Text},          {"targetWords", FieldType::Integer},
    {"status", FieldType::Text},          {"sortOrder", FieldType::Integer},
};
constexpr FieldRule kScene[] = {
    {"chapterId", FieldType::TextOrNull}, {"sceneNo", FieldType::Integer},    {"title", FieldType::Text},
    {"location", FieldType::Text},        {"timeOfDay", FieldType::Text},     {"objective", FieldType::Text},
    {"conflict", FieldType::Text},        {"turningPoint", FieldType::Text},  {"cast", FieldType::TextList},
    {"props", FieldType::TextList},       {"visualFocus", FieldType::Text},   {"status", FieldType::Text},
    {"sortOrder", FieldType::Integer},    {"shots", FieldType::Shots},
};
// Reached through the "shots" field of a scene, not through kLists. It has no Shots field itself,
// so the nesting ends here.
constexpr FieldRule kShot[] = {
    {"shotNo", FieldType::Integer}, {"shotSize", FieldType::Text},   {"camera", FieldType::Text},
    {"action", FieldType::Text},    {"dialogue", FieldType::Text},   {"sfx", FieldType::Text},
    {"transition", FieldType::Text}, {"duration", FieldType::Number}, {"prompt", FieldType::Text},
    {"status", FieldType::Text},    {"sortOrder", FieldType::Integer},
};

struct ListRule {
  std::string_view name;
  std::span<const FieldRule> fields;
};

const ListRule kLists[] = {
    {"characters", kCharacter}, {"locations", kLocation}, {"arcs", kArc},
    {"chapterPlans", kChapterPlan}, {"scenes", kScene},
};

// `path` leads to the faulty value, for example "scenes[0].shots[2].shotNo". It never returns, so
// code after a failed check can rely on the type.
[[noreturn]] void wrongType(const std::string& path, std::string_view expected) {
  throw badRequest("写作结构格式不正确：" + path + " 应为" + std::string(expected));
}

// A page may send 3.0, which is stored as a double and still counts as whole; 3.5 does not.
// Infinity equals its own floor, so it needs the isfinite test to be refused.
bool isWholeNumber(const json::value& value) {
  if (value.is_int64() || value.is_uint64()) return true;
  return value.is_double() && std::isfinite(value.get_double()) && std::floor(value.get_double()) == value.get_double();
}

// Keeps only a reference to the id source, so that function must live as long as the Normalizer;
// normalizeStructure uses it within its own call.
class Normalizer {
 public:
  Normalizer(const std::function<std::string()>& newId) : newId_(newId) {}

  // Moves the items out of `value`, changes them in place and returns them. The source is left
  // emptied, so the caller must store the result back. A missing or null list gives an empty one;
  // anything else that is not a list is refused.
  json::array list(json::value* value, std::span<const FieldRule> fields, const std::string& path) {
    if (!value || value->is_null()) return {};
    if (!value->is_array()) wrongType(path, "列表");
    json::array items = std::move(value->get_array());
    for (std::size_t i = 0; i < items.size(); ++i) {
      item(items[i], fields, path + "[" + std::to_string(i) + "]");
    }
    return items;
  }

 private:
  void item(json::value& value, std::span<const FieldRule> fields, const std::string& path) {
    if (!value.is_object()) wrongType(path, "对象");
    auto& record = value.get_object();
    json::value* id = record.if_contains("id");
    // Missing, null and "" all get a new id, while an existing text is kept, so links to the item
    // survive repeated saves. A numeric id is refused rather than converted.
    if (!id || id->is_null() || (id->is_string() && id->get_string().empty())) {
      record["id"] = newId_();
    } else if (!id->is_string()) {
      wrongType(path + ".id", "文本");
    }
    for (const auto& field : fields) {
      json::value* member = record.if_contains(field.name);
      // A field that is absent is left absent, unlike in the bible. A field that is present must
      // fit, so null is accepted only for TextOrNull and Shots.
      if (member) check(*member, field.type, path + "." + std::string(field.name));
    }
  }

  void check(json::value& value, FieldType type, const std::string& path) {
    switch (type) {
      case FieldType::Text:
        if (!value.is_string()) wrongType(path, "文本");
        break;
      case FieldType::TextOrNull:
        if (!value.is_string() && !value.is_null()) wrongType(path, "文本");
        break;
      case FieldType::Integer:
        if (!isWholeNumber(value)) wrongType(path, "整数");
        break;
      case FieldType::Number:
        if (!value.is_number()) wrongType(path, "数字");
        break;
      case FieldType::TextList:
        if (!value.is_array()) wrongType(path, "文本列表");
        for (std::size_t i = 0; i < value.get_array().size(); ++i) {
          if (!value.get_array()[i].is_string()) wrongType(path + "[" + std::to_string(i) + "]", "文本");
        }
        break;
      case FieldType::Shots:
        // Goes back through list with the shot rules, so shots get ids and checks like other
        // items, and null becomes []. The assignment is needed because list has moved the items
        // out of `value`.
        value = list(&value, kShot, path);
        break;
    }
  }

  const std::function<std::string()>& newId_;
};

// A missing or null bible becomes one with empty texts. A text that is null is also set to "", but
// a number or list in its place is refused. Members not in kBibleTexts stay, except that updatedAt
// is overwritten.
json::object normalizeBible(json::value* value, std::string_view now) {
  json::object bible;
  if (value && !value->is_null()) {
    if (!value->is_object()) wrongType("bible", "对象");
    bible = std::move(value->get_object());
  }
  for (const auto name : kBibleTexts) {
    json::value* text = bible.if_contains(name);
    if (!text || text->is_null()) {
      bible[name] = "";
    } else if (!text->is_string()) {
      wrongType("bible." + std::string(name), "文本");
    }
  }
  bible["updatedAt"] = now;
  return bible;
}

}  // namespace

// The bible has no updatedAt here; normalizeStructure sets it on the first save.
json::object emptyStructure() {
  json::object bible;
  for (const auto name : kBibleTexts) bible[name] = "";
  json::object structure{{"bible", std::move(bible)}};
  for (const auto& list : kLists) structure[list.name] = json::array();
  return structure;
}

json::object normalizeStructure(const json::value& input, const std::function<std::string()>& newId,
                                std::string_view now) {
  if (!input.is_object()) wrongType("structure", "对象");
  // The copy lets the functions below move parts out without touching the caller's input, and
  // carries unknown members over.
  json::object structure = input.get_object();
  // The right side is evaluated first, so the pointer from if_contains has been used up before
  // operator[] can add the key and move the members. The loop below relies on the same order.
  structure["bible"] = normalizeBible(structure.if_contains("bible"), now);
  Normalizer normalizer(newId);
  for (const auto& list : kLists) {
    structure[list.name] = normalizer.list(structure.if_contains(list.name), list.fields, std::string(list.name));
  }
  return structure;
}

}  // namespace tovani
