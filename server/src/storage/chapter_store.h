#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

struct Chapter {
  std::string id;
  std::string projectId;
  std::string title;
  std::string content;
  std::int64_t sortOrder = 0;
  std::string createdAt;
  std::string updatedAt;
};

// Sort orders of new chapters leave room between them for pages that insert in between.
constexpr std::int64_t kChapterSortStep = 10;

// Only the fields a request names are changed.
struct ChapterChanges {
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::int64_t> sortOrder;
};

// Chooses a new chapter's title from the titles the project already has.
using ChapterTitleRule = std::function<std::string(const std::vector<std::string>& existingTitles)>;

// Chapters of a project, in display order (sort order, then creation). Calls
// that take an owner id treat another user's chapter like an unknown one.
// Every change marks the project as just worked on.
class ChapterStore {
 public:
  virtual ~ChapterStore() = default;

  virtual std::vector<Chapter> listChapters(std::string_view projectId) = 0;
  // Title and sort order (after the last chapter) are chosen inside one transaction.
  virtual Chapter createChapter(std::string_view projectId, const ChapterTitleRule& titleFor) = 0;
  virtual std::optional<Chapter> findChapter(std::string_view ownerId, std::string_view chapterId) = 0;
  virtual std::optional<Chapter> updateChapter(std::string_view ownerId, std::string_view chapterId,
                                               const ChapterChanges& changes) = 0;
  virtual bool deleteChapter(std::string_view ownerId, std::string_view chapterId) = 0;
};

}  // namespace tovani
