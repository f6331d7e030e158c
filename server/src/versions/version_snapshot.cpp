/*
 * Converts a project's writing to snapshot JSON and back, and wraps it into new versions.
 * snapshotJson and the readers must agree on the member names chapters, creativeState and
 * writingStructure. Reading is tolerant: a missing or mistyped part is left out while the others
 * are still read.
 */
#include "versions/version_snapshot.h"

#include "chapters/chapter_json.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "writing/writing_json.h"

namespace tovani {
namespace {

// A missing or non-string member reads as empty text instead of failing the whole snapshot.
std::string textOf(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_string() ? std::string(value->get_string()) : "";
}

std::vector<Chapter> readChapters(const json::object& snapshot) {
  std::vector<Chapter> chapters;
  const auto* list = snapshot.if_contains("chapters");
  if (!list || !list->is_array()) return chapters;
  for (const auto& item : list->get_array()) {
    if (!item.is_object()) continue;
    const auto& fields = item.get_object();
    Chapter chapter;
    chapter.id = textOf(fields, "id");
    chapter.projectId = textOf(fields, "projectId");
    chapter.title = textOf(fields, "title");
    chapter.content = textOf(fields, "content");
    // Anything but an integer leaves sortOrder as Chapter initialises it.
    if (const auto* order = fields.if_contains("sortOrder"); order && order->is_int64()) {
      chapter.sortOrder = order->get_int64();
    }
    chapter.createdAt = textOf(fields, "createdAt");
    chapter.updatedAt = textOf(fields, "updatedAt");
    // An entry without an id is dropped, since versionChapters and a restore both find chapters by
    // id.
    if (!chapter.id.empty()) chapters.push_back(std::move(chapter));
  }
  return chapters;
}

std::optional<CreativeState> readCreativeState(const json::object& snapshot) {
  const auto* state = snapshot.if_contains("creativeState");
  if (!state || !state->is_object()) return std::nullopt;
  const auto& fields = state->get_object();
  return CreativeState{textOf(fields, "kind"), textOf(fields, "brief"), textOf(fields, "bible"),
                       textOf(fields, "outline"), textOf(fields, "continuity")};
}

std::optional<StoredStructure> readStructure(const json::object& snapshot) {
  const auto* stored = snapshot.if_contains("writingStructure");
  if (!stored || !stored->is_object()) return std::nullopt;
  const auto* structure = stored->get_object().if_contains("structure");
  if (!structure || !structure->is_object()) return std::nullopt;
  // StoredStructure holds the structure as JSON text, so the parsed object is serialized again.
  return StoredStructure{textOf(stored->get_object(), "kind"), toJsonText(*structure)};
}

}  // namespace

json::object snapshotJson(const WritingContent& content) {
  json::array chapters;
  for (const auto& chapter : content.chapters) chapters.push_back(chapterJson(chapter));
  // Null marks an absent state; readCreativeState accepts only objects, so it comes back as
  // nullopt.
  json::value state = nullptr;
  if (content.creativeState) {
    auto fields = creativeStateJson("", *content.creativeState);
    // The state is stored without a project id; versionOf records that in the version itself.
    fields.erase("projectId");
    state = std::move(fields);
  }
  json::value structure = nullptr;
  if (content.structure) {
    structure = json::object{{"kind", content.structure->kind}, {"structure", structureJson(*content.structure)}};
  }
  return {{"chapters", std::move(chapters)}, {"creativeState", std::move(state)}, {"writingStructure", std::move(structure)}};
}

WritingContent readSnapshot(std::string_view snapshot) {
  boost::system::error_code ec;
  const auto value = json::parse(snapshot, ec);
  if (ec || !value.is_object()) return {};
  const auto& fields = value.get_object();
  return {readChapters(fields), readCreativeState(fields), readStructure(fields)};
}

// The snapshot holds every chapter even when chapterId is set; the id only marks which one
// versionChapters picks later. With chapters c1 and c2 and chapterId c2, both are stored and a
// restore brings back c2.
Version versionOf(const WritingContent& content, std::string_view projectId, std::optional<std::string> chapterId,
                  std::string label, std::string source) {
  return {randomUuid(),      std::string(projectId), std::move(chapterId),
          std::move(label),  std::move(source),      toJsonText(snapshotJson(content)),
          nowIso8601()};
}

}  // namespace tovani
