/*
 * Builds the export of a project as one JSON text in memory. Nested ObjectWriters append to the
 * same string, so a value has to be complete before its parent writes the next key. Chapters and
 * creative state are serialized from JSON values, while canvas, snapshots and writing structure
 * are pasted in as stored and must already be valid JSON. Media files are added as base64 strings,
 * and one that can't be read ends the export with an exception.
 */
#include "projects/project_file.h"

#include <cstdio>
#include <memory>

#include "chapters/chapter_json.h"
#include "projects/project_rules.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "writing/writing_json.h"

namespace tovani {
namespace {

// Appends one member of a JSON object whose value is already JSON text.
class ObjectWriter {
 public:
  // Opens the object at once; close() has to be called by hand, since there is no destructor to do
  // it. Each writer tracks its own commas, so a nested one does not disturb its parent.
  explicit ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
  // The key is escaped, json is not. It may be just the beginning of a value, such as "[", which
  // the caller then completes in the string.
  void raw(std::string_view key, std::string_view json) {
    if (!first_) out_.push_back(',');
    first_ = false;
    out_ += json::serialize(json::string_view(key.data(), key.size()));
    out_.push_back(':');
    out_ += json;
  }
  void value(std::string_view key, const json::value& value) { raw(key, json::serialize(value)); }
  void text(std::string_view key, std::string_view text) { value(key, json::string(text)); }
  void close() { out_.push_back('}'); }

 private:
  std::string& out_;
  bool first_ = true;
};

// A file that cannot be read whole fails the export: a project file missing
// part of a picture would only show up as damage once it is imported.
void appendFileBase64(std::string& out, const std::filesystem::path& path, const Asset& asset) {
  // The deleter closes the file on the throw below too, and is not called for a null pointer.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (file) {
    appendBase64(out, [&file](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, file.get()); });
  }
  // fread returns a short count both at the end and on an error; ferror tells the two apart.
  if (!file || std::ferror(file.get())) {
    throw ApiError(500, "导出失败：素材“" + asset.name + "”的文件无法读取");
  }
}

void appendAsset(std::string& out, const Asset& asset, const MediaFolder& media) {
  ObjectWriter item(out);
  item.text("id", asset.id);
  item.text("kind", asset.kind);
  item.text("name", asset.name);
  item.text("mediaType", asset.mediaType);
  item.text("url", MediaFolder::urlFor(asset.fileName));
  item.text("createdAt", asset.createdAt);
  // Without a thumbnail the key is left out. One that is recorded but unreadable fails the export
  // just like the main file.
  if (asset.thumbnailFile) {
    item.raw("thumbnail", "");
    ObjectWriter thumbnail(out);
    thumbnail.text("mediaType", "image/jpeg");
    thumbnail.raw("content", "\"");
    appendFileBase64(out, media.fileFor(*asset.thumbnailFile), asset);
    out.push_back('"');
    thumbnail.close();
  }
  // Writes the opening quote; the base64 follows directly, and the closing quote is added by hand.
  // Base64 characters need no escaping in JSON.
  item.raw("content", "\"");
  appendFileBase64(out, media.fileFor(asset.fileName), asset);
  out.push_back('"');
  item.close();
}

// An estimate for reserve() only: if it is too low the string simply grows. Chapter text counts
// double because escaping can lengthen it.
std::uint64_t expectedSize(const ProjectArchive& archive, const MediaFolder& media) {
  std::uint64_t size = 64 * 1024 + (archive.canvas ? archive.canvas->size() : 0);
  for (const auto& chapter : archive.writing.chapters) size += chapter.content.size() * 2;
  for (const auto& version : archive.versions) size += version.snapshot.size();
  for (const auto& asset : archive.assets) {
    std::error_code ec;
    size += base64Length(std::filesystem::file_size(media.fileFor(asset.fileName), ec)) + 512;
  }
  return size;
}

}  // namespace

std::string writeExportDocument(const Project& project, const ProjectArchive& archive, const MediaFolder& media) {
  std::string out;
  out.reserve(expectedSize(archive, media));
  ObjectWriter root(out);
  root.text("format", kExportFormatName);
  root.value("version", kExportFormatVersion);
  root.text("exportedAt", nowIso8601());
  root.value("project", json::object{{"name", project.name}, {"type", project.type}, {"progress", project.progress}});

  json::array chapters;
  for (const auto& chapter : archive.writing.chapters) chapters.push_back(chapterJson(chapter));
  root.value("chapters", chapters);
  if (archive.writing.creativeState) {
    root.value("creativeState", creativeStateJson(project.id, *archive.writing.creativeState));
  }
  if (archive.writing.structure) {
    root.raw("writingStructure", "");
    ObjectWriter structure(out);
    structure.text("kind", archive.writing.structure->kind);
    structure.raw("structure", archive.writing.structure->structure);
    structure.close();
  }
  if (archive.canvas) root.raw("canvas", *archive.canvas);

  // ObjectWriter places commas between members only, so array brackets and commas are written by
  // hand. With no versions the result is "versions":[].
  root.raw("versions", "[");
  for (std::size_t i = 0; i < archive.versions.size(); ++i) {
    const auto& version = archive.versions[i];
    if (i > 0) out.push_back(',');
    ObjectWriter item(out);
    item.text("id", version.id);
    // A version without a chapter gets an explicit null, unlike the optional parts above, whose
    // keys are omitted.
    item.value("chapterId", version.chapterId ? json::value(*version.chapterId) : json::value(nullptr));
    item.text("label", version.label);
    item.text("source", version.source);
    item.text("createdAt", version.createdAt);
    item.raw("snapshot", version.snapshot);
    item.close();
  }
  out.push_back(']');

  root.raw("assets", "[");
  for (std::size_t i = 0; i < archive.assets.size(); ++i) {
    if (i > 0) out.push_back(',');
    appendAsset(out, archive.assets[i], media);
  }
  out.push_back(']');
  root.close();
  return out;
}

}  // namespace tovani
