#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/chapter_store.h"

namespace tovani {

struct Version;
struct WritingContent;

struct CreativeState {
  std::string kind;  // "小说" or "剧本"
  std::string brief;
  std::string bible;
  std::string outline;
  std::string continuity;
};

// A writing structure as stored: already checked, kept as JSON text.
struct StoredStructure {
  std::string kind;
  std::string structure;
};

// The writing of one project while a change is under way. What it reads is
// what the change will be stored over, and what it writes becomes visible to
// others all at once, or not at all when the change throws. Chapters are those
// of this project only.
class WritingUnit {
 public:
  virtual ~WritingUnit() = default;

  virtual std::optional<CreativeState> creativeState() = 0;
  virtual void saveCreativeState(const CreativeState& state) = 0;
  virtual void saveStructure(const StoredStructure& structure) = 0;
  virtual std::optional<Chapter> findChapter(std::string_view chapterId) = 0;
  // Placed after the last chapter.
  virtual Chapter addChapter(const std::string& title, const std::string& content) = 0;
  // Nothing when the chapter is gone.
  virtual std::optional<Chapter> updateChapter(std::string_view chapterId, const ChapterChanges& changes) = 0;
  // Puts a deleted chapter back under its old id, title, text and order;
  // false when that id is in use (by a chapter of another project).
  virtual bool reinsertChapter(const Chapter& chapter) = 0;
  // Everything a version keeps, as this unit sees it.
  virtual WritingContent content() = 0;
  virtual void addVersion(const Version& version) = 0;
};

// A writing project's creative state and structured plan, one of each per project.
// Every change marks the project as just worked on.
class WritingStore {
 public:
  virtual ~WritingStore() = default;

  virtual std::optional<CreativeState> loadCreativeState(std::string_view projectId) = 0;
  virtual std::optional<StoredStructure> loadStructure(std::string_view projectId) = 0;
  virtual void saveStructure(std::string_view projectId, const StoredStructure& structure) = 0;
  // Runs `change` inside one write transaction; an exception from it undoes
  // everything it did and is passed on.
  virtual void changeWriting(std::string_view projectId, const std::function<void(WritingUnit&)>& change) = 0;
};

}  // namespace tovani
