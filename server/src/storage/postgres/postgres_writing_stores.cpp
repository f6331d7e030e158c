/*
 * Implements the chapter and writing stores on shared row helpers. Plain reads take a connection
 * and run one query. Writes open a transaction, lock the project, do their work, touch the project
 * with a timestamp and commit last, so changes to one project's writing happen one after another.
 * changeWriting offers the same sequence to callers, passing them a PostgresWritingUnit bound to
 * the open transaction.
 */
#include "storage/postgres/content_rows.h"
#include "storage/postgres/postgres_stores.h"
#include "util/clock.h"

namespace tovani {
namespace {

using postgres::Connection;
using postgres::Transaction;

// Chapters carry no owner, so ownership is checked through the project they belong to.
std::optional<Chapter> selectOwnedChapter(Connection& db, std::string_view ownerId, std::string_view chapterId) {
  return postgres::firstRow(
      db.exec("SELECT c.id, c.project_id, c.title, c.content, c.sort_order, c.created_at, c.updated_at "
              "FROM chapters c JOIN projects p ON p.id = c.project_id WHERE c.id = $1 AND p.owner_id = $2",
              {chapterId, ownerId}),
      [](const postgres::Row& row) {
        return Chapter{row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
      });
}

// The owner's chapter, read again once its project is locked: from then on
// nobody else changes it until the transaction ends.
std::optional<Chapter> lockOwnedChapter(Connection& db, std::string_view ownerId, std::string_view chapterId) {
  // This first read serves to learn which project to lock. The chapter may be changed or deleted
  // before the lock is granted, so its contents are not used; the read after the lock decides.
  // Call this inside a transaction, or the lock ends with its own statement.
  const auto found = selectOwnedChapter(db, ownerId, chapterId);
  if (!found || !postgres::lockProject(db, found->projectId)) return std::nullopt;
  return postgres::selectProjectChapter(db, found->projectId, chapterId);
}

// Every write of a unit carries the time the unit began, so they all read as one change.
class PostgresWritingUnit : public WritingUnit {
 public:
  // projectId is kept as a view, so the caller's text must outlive the unit.
  PostgresWritingUnit(Connection& db, std::string_view projectId, std::string now)
      : db_(db), projectId_(projectId), now_(std::move(now)) {}

  std::optional<CreativeState> creativeState() override { return postgres::selectCreativeState(db_, projectId_); }
  void saveCreativeState(const CreativeState& state) override {
    postgres::upsertCreativeState(db_, projectId_, state, now_);
  }
  void saveStructure(const StoredStructure& structure) override {
    postgres::upsertStructure(db_, projectId_, structure, now_);
  }
  std::optional<Chapter> findChapter(std::string_view chapterId) override {
    return postgres::selectProjectChapter(db_, projectId_, chapterId);
  }
  Chapter addChapter(const std::string& title, const std::string& content) override {
    return postgres::appendChapter(db_, projectId_, title, content, now_);
  }
  std::optional<Chapter> updateChapter(std::string_view chapterId, const ChapterChanges& changes) override {
    // A chapter of another project is not found here and gives an empty result, without a write.
    auto chapter = findChapter(chapterId);
    if (chapter) postgres::changeChapter(db_, *chapter, changes, now_);
    return chapter;
  }
  bool reinsertChapter(const Chapter& chapter) override {
    // Puts back a chapter held from earlier, keeping its id. The project id is overwritten, so a
    // copy that names another project still lands in this one. False means the row was not
    // inserted.
    Chapter row = chapter;
    row.projectId = std::string(projectId_);
    row.updatedAt = now_;
    return postgres::insertChapterIfFree(db_, row);
  }
  // Reads on the transaction's own connection, so it includes what this unit has already written.
  WritingContent content() override {
    return {postgres::selectChapters(db_, projectId_), postgres::selectCreativeState(db_, projectId_),
            postgres::selectStructure(db_, projectId_)};
  }
  // The version goes in as given: neither projectId_ nor now_ is applied, so the caller fills it
  // in completely.
  void addVersion(const Version& version) override { postgres::insertVersion(db_, version); }

 private:
  Connection& db_;
  std::string_view projectId_;
  std::string now_;
};

}  // namespace

std::vector<Chapter> PostgresChapterStore::listChapters(std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::selectChapters(*db, projectId);
}

Chapter PostgresChapterStore::createChapter(std::string_view projectId, const ChapterTitleRule& titleFor) {
  auto db = pool_.acquire();
  Transaction transaction(*db);
  postgres::lockProject(*db, projectId);
  std::vector<std::string> titles;
  // Read after the lock: two calls at the same moment take turns, and the second sees the first
  // one's title. If both read first, titleFor could return the same title twice.
  for (const auto& chapter : postgres::selectChapters(*db, projectId)) titles.push_back(chapter.title);
  const std::string now = nowIso8601();
  Chapter chapter = postgres::appendChapter(*db, projectId, titleFor(titles), "", now);
  postgres::touchProject(*db, projectId, now);
  transaction.commit();
  return chapter;
}

std::optional<Chapter> PostgresChapterStore::findChapter(std::string_view ownerId, std::string_view chapterId) {
  auto db = pool_.acquire();
  return selectOwnedChapter(*db, ownerId, chapterId);
}

std::optional<Chapter> PostgresChapterStore::updateChapter(std::string_view ownerId, std::string_view chapterId,
                                                           const ChapterChanges& changes) {
  auto db = pool_.acquire();
  Transaction transaction(*db);
  auto chapter = lockOwnedChapter(*db, ownerId, chapterId);
  // Leaving without a commit is fine here, as nothing has been written.
  if (!chapter) return std::nullopt;
  // Taken after the lock, so a call that had to wait stamps the time of its write. Chapter and
  // project share the value.
  const std::string now = nowIso8601();
  postgres::changeChapter(*db, *chapter, changes, now);
  postgres::touchProject(*db, chapter->projectId, now);
  transaction.commit();
  return chapter;
}

bool PostgresChapterStore::deleteChapter(std::string_view ownerId, std::string_view chapterId) {
  auto db = pool_.acquire();
  Transaction transaction(*db);
  const auto chapter = lockOwnedChapter(*db, ownerId, chapterId);
  if (!chapter) return false;
  // The id alone is enough, since lockOwnedChapter has checked the owner and holds the project.
  db->exec("DELETE FROM chapters WHERE id = $1", {chapter->id});
  postgres::touchProject(*db, chapter->projectId, nowIso8601());
  transaction.commit();
  return true;
}

std::optional<CreativeState> PostgresWritingStore::loadCreativeState(std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::selectCreativeState(*db, projectId);
}

std::optional<StoredStructure> PostgresWritingStore::loadStructure(std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::selectStructure(*db, projectId);
}

void PostgresWritingStore::saveStructure(std::string_view projectId, const StoredStructure& structure) {
  // Takes no connection itself, because changeWriting acquires one; holding another here would tie
  // up two. Capturing by reference works as the callback runs before changeWriting returns.
  changeWriting(projectId, [&structure](WritingUnit& unit) { unit.saveStructure(structure); });
}

void PostgresWritingStore::changeWriting(std::string_view projectId,
                                         const std::function<void(WritingUnit&)>& change) {
  auto db = pool_.acquire();
  Transaction transaction(*db);
  postgres::lockProject(*db, projectId);
  const std::string now = nowIso8601();
  PostgresWritingUnit unit(*db, projectId, now);
  // An exception from change skips the touch and the commit, so the unit's writes are kept
  // together or not at all.
  change(unit);
  postgres::touchProject(*db, projectId, now);
  transaction.commit();
}

}  // namespace tovani
