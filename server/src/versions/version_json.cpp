/*
 * Builds the JSON shown for a version. Both functions let versionChapters choose the chapters from
 * content the caller has already read, so length, title and preview cover the same text; the
 * preview is the entry plus those chapters.
 */
#include "versions/version_json.h"

#include "common/utf8.h"
#include "versions/version_restore.h"

namespace tovani {

namespace json = boost::json;

json::object versionEntryJson(const Version& version, const WritingContent& saved) {
  const auto chapters = versionChapters(version, saved);
  std::size_t length = 0;
  for (const auto& chapter : chapters) length += utf16Length(chapter.content);
  json::value chapterId = nullptr;
  if (version.chapterId) chapterId = *version.chapterId;
  // A single-chapter version whose chapter is missing from the content still gets an entry, with
  // an empty title and length 0.
  return {{"id", version.id},
          {"chapterId", std::move(chapterId)},
          {"title", version.chapterId && !chapters.empty() ? chapters.front().title : ""},
          {"label", version.label},
          {"source", version.source},
          {"createdAt", version.createdAt},
          {"length", length}};
}

json::object versionPreviewJson(const Version& version, const WritingContent& saved) {
  json::object preview = versionEntryJson(version, saved);
  json::array chapters;
  for (const auto& chapter : versionChapters(version, saved)) {
    chapters.push_back({{"id", chapter.id}, {"title", chapter.title}, {"content", chapter.content}});
  }
  preview["chapters"] = std::move(chapters);
  return preview;
}

}  // namespace tovani
