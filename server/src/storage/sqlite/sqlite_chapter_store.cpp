/*
 * Lists, creates, edits and deletes a project's chapters. Methods that take an owner look the
 * chapter up through its project and treat a chapter of another owner as absent. Each change also
 * updates the project's time in the same write transaction.
 */
#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "util/clock.h"

namespace tovani {
namespace {

// Ownership is recorded on the project, not the chapter, hence the subquery. The column order must
// match the positions read below.
constexpr const char* kOwnedChapter =
    "SELECT id, project_id, title, content, sort_order, created_at, updated_at FROM chapters "
    "WHERE id = ? AND project_id IN (SELECT id FROM projects WHERE owner_id = ?)";

std::optional<Chapter> selectOwnedChapter(sqlite::Connection& db, std::string_view ownerId,
                                          std::string_view chapterId) {
  auto row = db.prepare(kOwnedChapter);
  if (!row.bind(1, chapterId).bind(2, ownerId).step()) return std::nullopt;
  return Chapter{row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

}  // namespace

std::vector<Chapter> SqliteChapterStore::listChapters(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectChapters(*db, projectId);
}

Chapter SqliteChapterStore::createChapter(std::string_view projectId, const ChapterTitleRule& titleFor) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  std::vector<std::string> titles;
  // Titles are read under the write lock, so no chapter can be added between choosing the title
  // and storing it. titleFor runs while that lock is held and should be quick; if it throws, the
  // transaction rolls back.
  for (const auto& chapter : sqlite::selectChapters(*db, projectId)) titles.push_back(chapter.title);
  const std::string now = nowIso8601();
  Chapter chapter = sqlite::appendChapter(*db, projectId, titleFor(titles), "", now);
  sqlite::touchProject(*db, projectId, now);
  transaction.commit();
  return chapter;
}

std::optional<Chapter> SqliteChapterStore::findChapter(std::string_view ownerId, std::string_view chapterId) {
  auto db = pool_.acquire();
  return selectOwnedChapter(*db, ownerId, chapterId);
}

std::optional<Chapter> SqliteChapterStore::updateChapter(std::string_view ownerId, std::string_view chapterId,
                                                         const ChapterChanges& changes) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  // Read inside the transaction because changeChapter() writes back even the fields that changes
  // leaves out.
  auto chapter = selectOwnedChapter(*db, ownerId, chapterId);
  if (!chapter) return std::nullopt;
  const std::string now = nowIso8601();
  sqlite::changeChapter(*db, *chapter, changes, now);
  sqlite::touchProject(*db, chapter->projectId, now);
  transaction.commit();
  return chapter;
}

bool SqliteChapterStore::deleteChapter(std::string_view ownerId, std::string_view chapterId) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  const auto chapter = selectOwnedChapter(*db, ownerId, chapterId);
  // Leaving before the commit rolls back a transaction that has written nothing.
  if (!chapter) return false;
  db->prepare("DELETE FROM chapters WHERE id = ?").bind(1, chapter->id).run();
  sqlite::touchProject(*db, chapter->projectId, nowIso8601());
  transaction.commit();
  return true;
}

}  // namespace tovani
