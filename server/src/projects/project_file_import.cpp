/*
 * Turns the text of an export document into records ready to be stored as a new project. The
 * parser runs first and moves media into files, so the tree walked here holds file names where
 * media contents stood. The order of the sections matters: chapters fill the map from old to new
 * ids that the writing structure and the versions then use, and assets fill the map of media names
 * that the canvas needs, so the canvas comes last. A section of the wrong shape rejects the whole
 * file, and nothing is written to the store here.
 */
#include "projects/project_file.h"

#include "assets/media_kind.h"
#include "canvas/canvas_document.h"
#include "projects/media_rewrite.h"
#include "projects/project_rules.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"

namespace tovani {
namespace {

constexpr const char* kNotAProjectFile = "文件不是有效的 Tovani 项目文件";

// Returns a reference, so the fallback must outlive the result. Missing and null both give the
// fallback, while a value of another type rejects the file.
const json::object& objectOr(const json::object& parent, std::string_view key, const json::object& fallback) {
  const auto* value = parent.if_contains(key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_object()) throw badRequest(kNotAProjectFile);
  return value->get_object();
}

const json::array& arrayOr(const json::object& parent, std::string_view key, const json::array& fallback) {
  const auto* value = parent.if_contains(key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_array()) throw badRequest(kNotAProjectFile);
  return value->get_array();
}

// An empty string in the file is kept as it is: the fallback stands in for a missing or null
// value, not for a blank one.
std::string textOr(const json::object& object, std::string_view key, std::string fallback = "") {
  const auto* value = object.if_contains(key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_string()) throw badRequest(kNotAProjectFile);
  return std::string(value->get_string());
}

NewProject readProjectFields(const json::object& root) {
  const auto* project = root.if_contains("project");
  if (!project || !project->is_object()) throw badRequest(kNotAProjectFile);
  const auto& fields = project->get_object();
  NewProject imported;
  const std::string name = textOr(fields, "name");
  imported.type = textOr(fields, "type");
  imported.name = validProjectName(name);
  requireProjectType(imported.type);
  if (const auto* progress = fields.if_contains("progress"); progress && progress->is_number()) {
    const double value = progress->to_number<double>();
    // Clamped before the cast, so a number too large for the integer never reaches the conversion.
    // Fractions are cut off: -3 gives 0, 41.7 gives 41 and 140 gives 100.
    imported.progress = value < 0 ? 0 : value > 100 ? 100 : static_cast<std::int64_t>(value);
  }
  return imported;
}

using IdMap = std::map<std::string, std::string>;

// Plans and scene cards name the chapter written from them.
void relinkChapters(json::value& structure, const IdMap& chapterIds) {
  // Edits the structure in place and passes over parts of an unexpected shape instead of rejecting
  // them.
  if (!structure.is_object()) return;
  for (const char* list : {"chapterPlans", "scenes"}) {
    auto* items = structure.get_object().if_contains(list);
    if (!items || !items->is_array()) continue;
    for (auto& item : items->get_array()) {
      auto* chapterId = item.is_object() ? item.get_object().if_contains("chapterId") : nullptr;
      if (!chapterId || !chapterId->is_string()) continue;
      // An id that no chapter of the file had becomes null, so no plan or scene is left pointing
      // at a chapter outside the new project.
      const auto found = chapterIds.find(std::string(chapterId->get_string()));
      *chapterId = found == chapterIds.end() ? json::value(nullptr) : json::value(found->second);
    }
  }
}

// Gives nullopt for a missing, null or unknown id, and the callers differ in what they make of it:
// a version loses its chapter link, while a chapter inside a snapshot keeps its old id.
std::optional<std::string> newChapterId(const json::value* oldId, const IdMap& chapterIds) {
  if (!oldId || !oldId->is_string()) return std::nullopt;
  const auto found = chapterIds.find(std::string(oldId->get_string()));
  return found == chapterIds.end() ? std::nullopt : std::optional(found->second);
}

// A version's snapshot holds chapters and a structure of its own: point them at the new chapters too.
std::string relinkSnapshot(json::value snapshot, const IdMap& chapterIds) {
  // A version without a snapshot arrives here as JSON null, so it fails the import too.
  if (!snapshot.is_object()) throw badRequest(kNotAProjectFile);
  auto& fields = snapshot.get_object();
  if (auto* chapters = fields.if_contains("chapters"); chapters && chapters->is_array()) {
    for (auto& chapter : chapters->get_array()) {
      if (!chapter.is_object()) continue;
      auto& record = chapter.get_object();
      // A chapter deleted since the version was taken keeps its old id: nothing else refers to it.
      if (auto id = newChapterId(record.if_contains("id"), chapterIds)) record["id"] = *id;
    }
  }
  if (auto* writing = fields.if_contains("writingStructure"); writing && writing->is_object()) {
    if (auto* structure = writing->get_object().if_contains("structure")) relinkChapters(*structure, chapterIds);
  }
  return toJsonText(snapshot);
}

// Finds the file that the parser wrote for this asset or thumbnail. The key is the name the parser
// left in `content`, and it stays the same when the file itself is renamed later.
MediaFileWriter& mediaFileFor(ImportedProject& imported, const json::object& holder) {
  const auto* content = holder.if_contains("content");
  const auto found = content && content->is_string() ? imported.mediaFiles.find(std::string(content->get_string()))
                                                      : imported.mediaFiles.end();
  if (found == imported.mediaFiles.end()) throw badRequest("项目文件中的素材缺少内容");
  return *found->second;
}

}  // namespace

// To be called once the records are stored. Until then the files go away together with this
// object.
void ImportedProject::keep() {
  for (auto& [name, file] : mediaFiles) file->keep();
}

ImportedProject readExportDocument(std::string_view text, const MediaFolder& media) {
  ParsedProjectFile parsed = parseProjectFile(text, media);
  ImportedProject imported;
  imported.mediaFiles = std::move(parsed.mediaFiles);
  const auto* root = parsed.document.if_object();
  if (!root) throw badRequest(kNotAProjectFile);
  const auto* format = root->if_contains("format");
  const auto* version = root->if_contains("version");
  if (!format || !format->is_string() || format->get_string() != kExportFormatName || !version ||
      !version->is_number()) {
    throw badRequest(kNotAProjectFile);
  }
  // Compared as a double, so 2.5 counts as newer than 2 and is refused. Older versions pass and
  // are read by the same code.
  if (version->to_number<double>() > kExportFormatVersion) {
    throw badRequest("项目文件来自更新版本的 Tovani，请先升级");
  }

  ProjectArchive& archive = imported.archive;
  // Read first because the project's type is the fallback `kind` of the creative state and the
  // writing structure below.
  archive.project = readProjectFields(*root);
  imported.projectId = randomUuid();
  const std::string& projectId = imported.projectId;
  // Taken once, so all records that lack a time of their own share the same one.
  const std::string now = nowIso8601();
  // These two are returned by reference from the helpers, so they have to live until the end of
  // the read.
  const json::array noItems;
  const json::object noFields;

  IdMap chapterIds;
  for (const auto& item : arrayOr(*root, "chapters", noItems)) {
    if (!item.is_object()) throw badRequest(kNotAProjectFile);
    const auto& fields = item.get_object();
    Chapter chapter{randomUuid(), projectId, textOr(fields, "title"), textOr(fields, "content"), 0,
                    textOr(fields, "createdAt", now), textOr(fields, "updatedAt", now)};
    chapter.sortOrder = optionalInteger(fields, "sortOrder").value_or(0);
    // Must come before the move below, which would take the new id out of `chapter`. If two
    // chapters share an old id, both are stored and links go to the later one.
    chapterIds[textOr(fields, "id")] = chapter.id;
    archive.writing.chapters.push_back(std::move(chapter));
  }

  // Null is tested here because objectOr would turn it into an empty object, and a state of blank
  // texts would be stored where the project had none.
  if (const auto* state = root->if_contains("creativeState"); state && !state->is_null()) {
    const auto& fields = objectOr(*root, "creativeState", noFields);
    archive.writing.creativeState = CreativeState{textOr(fields, "kind", archive.project.type), textOr(fields, "brief"),
                                                  textOr(fields, "bible"), textOr(fields, "outline"),
                                                  textOr(fields, "continuity")};
  }

  if (const auto* writing = root->if_contains("writingStructure"); writing && !writing->is_null()) {
    const auto& fields = objectOr(*root, "writingStructure", noFields);
    // A copy, since relinking changes it and the parsed document is read-only here.
    json::value structure = objectOr(fields, "structure", noFields);
    relinkChapters(structure, chapterIds);
    archive.writing.structure = StoredStructure{textOr(fields, "kind", archive.project.type), toJsonText(structure)};
  }

  for (const auto& item : arrayOr(*root, "versions", noItems)) {
    if (!item.is_object()) throw badRequest(kNotAProjectFile);
    const auto& fields = item.get_object();
    const auto* snapshot = fields.if_contains("snapshot");
    // A version whose chapter is not in the file is still imported, just without a chapter link.
    archive.versions.push_back({randomUuid(), projectId, newChapterId(fields.if_contains("chapterId"), chapterIds),
                                textOr(fields, "label", "手动保存"), textOr(fields, "source", "manual"),
                                relinkSnapshot(snapshot ? *snapshot : json::value(), chapterIds),
                                textOr(fields, "createdAt", now)});
  }

  IdMap mediaNames;
  for (const auto& item : arrayOr(*root, "assets", noItems)) {
    if (!item.is_object()) throw badRequest(kNotAProjectFile);
    const auto& fields = item.get_object();
    Asset asset{randomUuid(), projectId, textOr(fields, "kind"), textOr(fields, "name"), textOr(fields, "mediaType"),
                "", 0, std::nullopt, textOr(fields, "createdAt", now)};
    // Checked before the file is touched, because the media type decides the file's extension.
    if (!isAssetKind(asset.kind) || !isMediaType(asset.mediaType)) {
      throw badRequest("项目文件中的素材类型不正确");
    }
    auto& file = mediaFileFor(imported, fields);
    // The parser had to name the file without an extension. The asset's name is read after this
    // rename, so that it matches the file on disk.
    file.rename(MediaFolder::newFileName(extensionFor(asset.mediaType)));
    asset.fileName = file.fileName();
    asset.byteSize = static_cast<std::int64_t>(file.size());
    // An asset whose URL holds no media name is still imported, but the canvas then has no old
    // name to be rewritten for it.
    if (const auto oldName = mediaNameOf(textOr(fields, "url")); !oldName.empty()) mediaNames[oldName] = asset.fileName;
    // A thumbnail is optional, but one that is present as an object must have its content, or the
    // import fails.
    if (const auto* thumbnail = fields.if_contains("thumbnail"); thumbnail && thumbnail->is_object()) {
      auto& thumbnailFile = mediaFileFor(imported, thumbnail->get_object());
      thumbnailFile.rename(MediaFolder::newFileName(".jpg"));
      asset.thumbnailFile = thumbnailFile.fileName();
    }
    archive.assets.push_back(std::move(asset));
  }

  if (const auto* canvas = root->if_contains("canvas"); canvas && !canvas->is_null()) {
    // Held to the same shape as a saved canvas, so the canvas page can open what is restored.
    archive.canvas = rewriteMediaNames(toJsonText(*canvas), mediaNames);
    // Runs after the names are rewritten, so the text checked is exactly the text that gets
    // stored.
    requireCanvasDocument(*archive.canvas);
  }
  return imported;
}

}  // namespace tovani
