/*
 * Applies changes to a project's writing as one transaction. changeWriting opens it, hands the
 * callback a unit bound to that connection, project and time, then marks the project as changed
 * and commits. Plain loads skip the unit and read on a connection of their own.
 */
#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "util/clock.h"

namespace tovani {
namespace {

// Every write of a unit carries the time the unit began, so they all read as one change.
class SqliteWritingUnit : public WritingUnit {
 public:
  SqliteWritingUnit(sqlite::Connection& db, std::string_view projectId, std::string now)
      : db_(db), projectId_(projectId), now_(std::move(now)) {}

  // Reads on the transaction's connection, so it also sees what this unit has saved before.
  std::optional<CreativeState> creativeState() override { return sqlite::selectCreativeState(db_, projectId_); }
  void saveCreativeState(const CreativeState& state) override {
    sqlite::upsertCreativeState(db_, projectId_, state, now_);
  }
  void saveStructure(const StoredStructure& structure) override {
    sqlite::upsertStructure(db_, projectId_, structure, now_);
  }
  std::optional<Chapter> findChapter(std::string_view chapterId) override {
    return sqlite::selectProjectChapter(db_, projectId_, chapterId);
  }
  Chapter addChapter(const std::string& title, const std::string& content) override {
    return sqlite::appendChapter(db_, projectId_, title, content, now_);
  }
  std::optional<Chapter> updateChapter(std::string_view chapterId, const ChapterChanges& changes) override {
    // A chapter not found under this project gives nullopt, and nothing is written.
    auto chapter = findChapter(chapterId);
    if (chapter) sqlite::changeChapter(db_, *chapter, changes, now_);
    return chapter;
  }
  // Puts a chapter back under its given id. The project and update time come from the unit,
  // whatever the passed chapter says; the other fields are kept. The result is that of
  // insertChapterIfFree.
  bool reinsertChapter(const Chapter& chapter) override {
    Chapter row = chapter;
    row.projectId = std::string(projectId_);
    row.updatedAt = now_;
    return sqlite::insertChapterIfFree(db_, row);
  }
  WritingContent content() override {
    return {sqlite::selectChapters(db_, projectId_), sqlite::selectCreativeState(db_, projectId_),
            sqlite::selectStructure(db_, projectId_)};
  }
  void addVersion(const Version& version) override { sqlite::insertVersion(db_, version); }

 private:
  sqlite::Connection& db_;
  // A view, not a copy: the caller's project id must stay alive as long as the unit, which holds
  // here because the unit ends with changeWriting.
  std::string_view projectId_;
  std::string now_;
};

}  // namespace

std::optional<CreativeState> SqliteWritingStore::loadCreativeState(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectCreativeState(*db, projectId);
}

std::optional<StoredStructure> SqliteWritingStore::loadStructure(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectStructure(*db, projectId);
}

void SqliteWritingStore::saveStructure(std::string_view projectId, const StoredStructure& structure) {
  // Goes through changeWriting, so saving the structure also updates the project's time in the
  // same transaction.
  changeWriting(projectId, [&structure](WritingUnit& unit) { unit.saveStructure(structure); });
}

void SqliteWritingStore::changeWriting(std::string_view projectId, const std::function<void(WritingUnit&)>& change) {
  auto db = pool_.acquire();
  // Taken before the first read, so nothing written by others can slip in
  // between what the change reads and what it writes back.
  sqlite::Transaction transaction(*db);
  const std::string now = nowIso8601();
  SqliteWritingUnit unit(*db, projectId, now);
  // The unit lives on this stack frame, so the callback must not keep a reference to it. If the
  // callback throws, neither the touch nor the commit below is reached.
  change(unit);
  // Uses the unit's own time, so the project and the rows written by the callback carry the same
  // timestamp. It runs even if the callback wrote nothing.
  sqlite::touchProject(*db, projectId, now);
  transaction.commit();
}

}  // namespace tovani
