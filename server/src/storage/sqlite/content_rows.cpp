/*
 * Holds the SQL for a project's content rows and turns rows into structs and back. The functions
 * take an open connection and, apart from ReadTransaction, start no transaction themselves, so a
 * caller can combine several into one atomic change. Readers pick values by position, so a column
 * list and its reader must change together. Selects for a single row give nullopt when nothing
 * matches, and SQL errors throw.
 */
#include "storage/sqlite/content_rows.h"

#include "util/random.h"

namespace tovani::sqlite {
namespace {

constexpr const char* kChapterColumns = "id, project_id, title, content, sort_order, created_at, updated_at";

Chapter readChapter(const Statement& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

}  // namespace

// Plain BEGIN takes no lock yet. The first read fixes the snapshot, and later reads on this
// connection see that same state even while another connection commits.
ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) { connection_.exec("BEGIN"); }

ReadTransaction::~ReadTransaction() {
  try {
    // For a transaction that only reads, COMMIT just ends the snapshot. Errors are swallowed
    // because a destructor must not throw.
    connection_.exec("COMMIT");
  } catch (...) {
  }
}

// An unknown project is not an error: the update then changes nothing. Run it in the same
// transaction as the content change so that the project's time and its content move together.
void touchProject(Connection& db, std::string_view projectId, std::string_view now) {
  db.prepare("UPDATE projects SET updated_at = ? WHERE id = ?").bind(1, now).bind(2, projectId).run();
}

std::vector<Chapter> selectChapters(Connection& db, std::string_view projectId) {
  // created_at and then rowid break ties, so chapters that share a sort_order still come back in a
  // stable order.
  auto row = db.prepare(std::string("SELECT ") + kChapterColumns +
                        " FROM chapters WHERE project_id = ? ORDER BY sort_order, created_at, rowid");
  row.bind(1, projectId);
  std::vector<Chapter> chapters;
  while (row.step()) chapters.push_back(readChapter(row));
  return chapters;
}

std::optional<Chapter> selectProjectChapter(Connection& db, std::string_view projectId, std::string_view chapterId) {
  auto row = db.prepare(std::string("SELECT ") + kChapterColumns + " FROM chapters WHERE id = ? AND project_id = ?");
  if (!row.bind(1, chapterId).bind(2, projectId).step()) return std::nullopt;
  return readChapter(row);
}

namespace {

// onConflict is appended to the SQL text as is, so it has to be a fixed clause. Each distinct
// clause gets its own cached statement.
void insertChapterRow(Connection& db, const Chapter& chapter, const char* onConflict) {
  db.prepare(std::string("INSERT INTO chapters (id, project_id, title, content, sort_order, created_at, updated_at) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?)") +
             onConflict)
      .bind(1, chapter.id)
      .bind(2, chapter.projectId)
      .bind(3, chapter.title)
      .bind(4, chapter.content)
      .bind(5, chapter.sortOrder)
      .bind(6, chapter.createdAt)
      .bind(7, chapter.updatedAt)
      .run();
}

}  // namespace

void insertChapter(Connection& db, const Chapter& chapter) { insertChapterRow(db, chapter, ""); }

bool insertChapterIfFree(Connection& db, const Chapter& chapter) {
  // With DO NOTHING a taken id inserts no row and raises no error, which makes changes() 0 rather
  // than 1. Read the count before another write on this connection replaces it.
  insertChapterRow(db, chapter, " ON CONFLICT(id) DO NOTHING");
  return db.changes() == 1;
}

// Call it inside a write transaction: otherwise two appends could read the same maximum and take
// the same position.
Chapter appendChapter(Connection& db, std::string_view projectId, const std::string& title, const std::string& content,
                      std::string_view now) {
  auto last = db.prepare("SELECT MAX(sort_order) FROM chapters WHERE project_id = ?");
  // MAX without GROUP BY yields exactly one row even for an empty project, with NULL as its value.
  // The first chapter therefore lands at one step, and a chapter added after a maximum of three
  // steps lands at four.
  last.bind(1, projectId).step();
  const std::int64_t sortOrder = last.isNull(0) ? kChapterSortStep : last.integer(0) + kChapterSortStep;
  Chapter chapter{randomUuid(), std::string(projectId), title, content, sortOrder, std::string(now), std::string(now)};
  insertChapter(db, chapter);
  return chapter;
}

// Fields absent from changes keep the value in chapter, and the UPDATE writes them all back. The
// chapter must therefore be read in the same write transaction, or a newer edit could be
// overwritten. The caller's object is changed as well, so it matches the stored row.
void changeChapter(Connection& db, Chapter& chapter, const ChapterChanges& changes, std::string_view now) {
  if (changes.title) chapter.title = *changes.title;
  if (changes.content) chapter.content = *changes.content;
  if (changes.sortOrder) chapter.sortOrder = *changes.sortOrder;
  chapter.updatedAt = std::string(now);
  db.prepare("UPDATE chapters SET title = ?, content = ?, sort_order = ?, updated_at = ? WHERE id = ?")
      .bind(1, chapter.title)
      .bind(2, chapter.content)
      .bind(3, chapter.sortOrder)
      .bind(4, chapter.updatedAt)
      .bind(5, chapter.id)
      .run();
}

std::optional<CreativeState> selectCreativeState(Connection& db, std::string_view projectId) {
  auto row = db.prepare("SELECT kind, brief, bible, outline, continuity FROM creative_states WHERE project_id = ?");
  if (!row.bind(1, projectId).step()) return std::nullopt;
  return CreativeState{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)};
}

// project_id is the conflict key, so a project has one state row: the first save inserts it and
// later ones replace every field. excluded names the values the insert tried to write.
void upsertCreativeState(Connection& db, std::string_view projectId, const CreativeState& state,
                         std::string_view now) {
  db.prepare(
        "INSERT INTO creative_states (project_id, kind, brief, bible, outline, continuity, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(project_id) DO UPDATE SET kind = excluded.kind, "
        "brief = excluded.brief, bible = excluded.bible, outline = excluded.outline, "
        "continuity = excluded.continuity, updated_at = excluded.updated_at")
      .bind(1, projectId)
      .bind(2, state.kind)
      .bind(3, state.brief)
      .bind(4, state.bible)
      .bind(5, state.outline)
      .bind(6, state.continuity)
      .bind(7, now)
      .run();
}

std::optional<StoredStructure> selectStructure(Connection& db, std::string_view projectId) {
  auto row = db.prepare("SELECT kind, structure FROM writing_structures WHERE project_id = ?");
  if (!row.bind(1, projectId).step()) return std::nullopt;
  return StoredStructure{row.text(0), row.text(1)};
}

void upsertStructure(Connection& db, std::string_view projectId, const StoredStructure& structure,
                     std::string_view now) {
  db.prepare(
        "INSERT INTO writing_structures (project_id, kind, structure, updated_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT(project_id) DO UPDATE SET kind = excluded.kind, structure = excluded.structure, "
        "updated_at = excluded.updated_at")
      .bind(1, projectId)
      .bind(2, structure.kind)
      .bind(3, structure.structure)
      .bind(4, now)
      .run();
}

std::optional<std::string> selectCanvas(Connection& db, std::string_view projectId) {
  auto row = db.prepare("SELECT document FROM canvases WHERE project_id = ?");
  if (!row.bind(1, projectId).step()) return std::nullopt;
  return row.text(0);
}

void upsertCanvas(Connection& db, std::string_view projectId, std::string_view document, std::string_view now) {
  db.prepare(
        "INSERT INTO canvases (project_id, document, updated_at) VALUES (?, ?, ?) "
        "ON CONFLICT(project_id) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at")
      .bind(1, projectId)
      .bind(2, document)
      .bind(3, now)
      .run();
}

namespace {

constexpr const char* kVersionColumns = "id, project_id, chapter_id, label, source, snapshot, created_at";

Version readVersion(const Statement& row) {
  // text() turns NULL into an empty string, so isNull() is what keeps a version without a chapter
  // distinct.
  return {row.text(0), row.text(1), row.isNull(2) ? std::nullopt : std::optional(row.text(2)),
          row.text(3), row.text(4), row.text(5), row.text(6)};
}

}  // namespace

std::vector<Version> selectVersions(Connection& db, std::string_view projectId) {
  auto row = db.prepare(std::string("SELECT ") + kVersionColumns +
                        " FROM versions WHERE project_id = ? ORDER BY created_at, rowid");
  row.bind(1, projectId);
  std::vector<Version> versions;
  while (row.step()) versions.push_back(readVersion(row));
  return versions;
}

std::optional<Version> selectVersion(Connection& db, std::string_view projectId, std::string_view versionId) {
  auto row = db.prepare(std::string("SELECT ") + kVersionColumns + " FROM versions WHERE id = ? AND project_id = ?");
  if (!row.bind(1, versionId).bind(2, projectId).step()) return std::nullopt;
  return readVersion(row);
}

void insertVersion(Connection& db, const Version& version) {
  auto insert = db.prepare(
      "INSERT INTO versions (id, project_id, chapter_id, label, source, snapshot, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, version.id).bind(2, version.projectId);
  if (version.chapterId) {
    insert.bind(3, *version.chapterId);
  } else {
    insert.bindNull(3);
  }
  insert.bind(4, version.label).bind(5, version.source).bind(6, version.snapshot).bind(7, version.createdAt).run();
}

namespace {

constexpr const char* kAssetColumns =
    "id, project_id, kind, name, media_type, file_name, byte_size, thumbnail_file, created_at, owner_id";

Asset readAsset(const Statement& row) {
  // A NULL project_id comes back as an empty string, the form that insertAsset() turns into NULL
  // again.
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.integer(6),
          row.isNull(7) ? std::nullopt : std::optional(row.text(7)), row.text(8), row.text(9)};
}

}  // namespace

std::vector<Asset> selectAssets(Connection& db, std::string_view projectId) {
  // Newest first. The comparison does not match NULL, so assets stored without a project are left
  // out.
  auto row = db.prepare(std::string("SELECT ") + kAssetColumns +
                        " FROM assets WHERE project_id = ? ORDER BY created_at DESC, rowid DESC");
  row.bind(1, projectId);
  std::vector<Asset> assets;
  while (row.step()) assets.push_back(readAsset(row));
  return assets;
}

// The owner is part of the condition, so another user's asset looks the same as a missing one.
std::optional<Asset> selectOwnedAsset(Connection& db, std::string_view ownerId, std::string_view assetId) {
  auto row = db.prepare(std::string("SELECT ") + kAssetColumns +
                        " FROM assets WHERE id = ? AND owner_id = ?");
  if (!row.bind(1, assetId).bind(2, ownerId).step()) return std::nullopt;
  return readAsset(row);
}

void insertAsset(Connection& db, const Asset& asset) {
  // The placeholders follow kAssetColumns, where owner_id comes last. A column added to the list
  // needs a placeholder and a bind here and a field in readAsset().
  auto insert = db.prepare(std::string("INSERT INTO assets (") + kAssetColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, asset.id);
  if (asset.projectId.empty()) {
    insert.bindNull(2);
  } else {
    insert.bind(2, asset.projectId);
  }
  insert.bind(3, asset.kind)
      .bind(4, asset.name)
      .bind(5, asset.mediaType)
      .bind(6, asset.fileName)
      .bind(7, asset.byteSize);
  if (asset.thumbnailFile) {
    insert.bind(8, *asset.thumbnailFile);
  } else {
    insert.bindNull(8);
  }
  insert.bind(9, asset.createdAt).bind(10, asset.ownerId).run();
}

}  // namespace tovani::sqlite
