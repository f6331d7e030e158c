/*
 * Holds the SQL for a project's row, chapters, creative state, structure, canvas, versions and
 * assets, as free functions that run on a connection the caller passes in. None of them begins or
 * commits a transaction, so a caller can join several into one: lockProject first, then the
 * writes, then touchProject with the same time. Rows come back through small readers that pick
 * values by position, so a column list and its reader have to change together.
 */
#include "storage/postgres/content_rows.h"

#include "util/random.h"

namespace tovani::postgres {
namespace {

// The order is a contract: readChapter reads these by position, and insertChapterRow binds $1 to
// $7 in the same order.
constexpr const char* kChapterColumns = "id, project_id, title, content, sort_order, created_at, updated_at";
constexpr const char* kAssetColumns =
    "id, project_id, kind, name, media_type, file_name, byte_size, thumbnail_file, created_at, owner_id";

Chapter readChapter(const Row& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

// Position 7, thumbnail_file, is the one column read as optional, so an asset without a thumbnail
// keeps that apart from an empty file name.
Asset readAsset(const Row& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.integer(6),
          row.optionalText(7), row.text(8), row.text(9)};
}

// Lets an asset that belongs to no project be stored with a NULL project_id: "" becomes NULL,
// while "p1" is passed on as it is.
Value emptyAsNull(std::string_view text) { return text.empty() ? Value(std::nullopt) : Value(text); }

}  // namespace

// The row lock lasts until the surrounding transaction ends; outside one it would be gone as soon
// as the statement finished. NO KEY UPDATE still lets other transactions take the key-share locks
// that foreign key checks need on the project row.
bool lockProject(Connection& db, std::string_view projectId) {
  return !db.exec("SELECT 1 FROM projects WHERE id = $1 FOR NO KEY UPDATE", {projectId}).empty();
}

void insertProject(Connection& db, const Project& project) {
  db.exec(
      "INSERT INTO projects (id, owner_id, name, type, progress, created_at, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7)",
      {project.id, project.ownerId, project.name, project.type, project.progress, project.createdAt,
       project.updatedAt});
}

// The caller supplies the time, so the project and the content row written beside it can carry the
// same stamp.
void touchProject(Connection& db, std::string_view projectId, std::string_view now) {
  db.exec("UPDATE projects SET updated_at = $1 WHERE id = $2", {now, projectId});
}

// Equal sort_order values are allowed: chapters at 10, 20, 20 list the two 20s by creation time,
// then by seq, so the order stays the same from one read to the next.
std::vector<Chapter> selectChapters(Connection& db, std::string_view projectId) {
  return allRows(db.exec(std::string("SELECT ") + kChapterColumns +
                             " FROM chapters WHERE project_id = $1 ORDER BY sort_order, created_at, seq",
                         {projectId}),
                 readChapter);
}

// Both ids must match, so a chapter of another project gives nothing, just like an unknown id.
std::optional<Chapter> selectProjectChapter(Connection& db, std::string_view projectId, std::string_view chapterId) {
  return firstRow(db.exec(std::string("SELECT ") + kChapterColumns + " FROM chapters WHERE id = $1 AND project_id = $2",
                          {chapterId, projectId}),
                  readChapter);
}

namespace {

// onConflict is joined into the SQL text itself, so it must be a fixed literal and never a value
// from a request. The two callers make two distinct texts, each prepared once per connection.
Result insertChapterRow(Connection& db, const Chapter& chapter, const char* onConflict) {
  return db.exec(std::string("INSERT INTO chapters (") + kChapterColumns + ") VALUES ($1, $2, $3, $4, $5, $6, $7)" +
                     onConflict,
                 {chapter.id, chapter.projectId, chapter.title, chapter.content, chapter.sortOrder, chapter.createdAt,
                  chapter.updatedAt});
}

}  // namespace

// With no conflict clause, a taken id makes the statement fail, and PostgreSQL then refuses
// further work in that transaction.
void insertChapter(Connection& db, const Chapter& chapter) { insertChapterRow(db, chapter, ""); }

// A taken id counts as zero affected rows and no error, so the surrounding transaction can carry
// on, for instance with another id.
bool insertChapterIfFree(Connection& db, const Chapter& chapter) {
  return insertChapterRow(db, chapter, " ON CONFLICT (id) DO NOTHING").affected() == 1;
}

Chapter appendChapter(Connection& db, std::string_view projectId, const std::string& title, const std::string& content,
                      std::string_view now) {
  // An aggregate without GROUP BY returns one row even for a project with no chapters, so [0]
  // exists, and COALESCE turns the NULL maximum into 0. If the step were 10, the first chapter
  // would get 10, and one added after 10 and 25 would get 35. Two appends at once could read the
  // same maximum unless the caller holds lockProject.
  const std::int64_t sortOrder =
      db.exec("SELECT COALESCE(MAX(sort_order), 0) + $2 FROM chapters WHERE project_id = $1",
              {projectId, kChapterSortStep})[0]
          .integer(0);
  Chapter chapter{randomUuid(), std::string(projectId), title, content, sortOrder, std::string(now), std::string(now)};
  insertChapter(db, chapter);
  return chapter;
}

// Absent changes keep what the chapter already holds, but the UPDATE writes title, content and
// order every time. The chapter should therefore have been read under the project lock, or older
// values would overwrite newer ones. A present but empty title or content is a real change. The
// row is found by id alone, so the project is checked when the chapter is selected.
void changeChapter(Connection& db, Chapter& chapter, const ChapterChanges& changes, std::string_view now) {
  if (changes.title) chapter.title = *changes.title;
  if (changes.content) chapter.content = *changes.content;
  if (changes.sortOrder) chapter.sortOrder = *changes.sortOrder;
  chapter.updatedAt = std::string(now);
  db.exec("UPDATE chapters SET title = $1, content = $2, sort_order = $3, updated_at = $4 WHERE id = $5",
          {chapter.title, chapter.content, chapter.sortOrder, chapter.updatedAt, chapter.id});
}

std::optional<CreativeState> selectCreativeState(Connection& db, std::string_view projectId) {
  return firstRow(
      db.exec("SELECT kind, brief, bible, outline, continuity FROM creative_states WHERE project_id = $1", {projectId}),
      [](const Row& row) {
        return CreativeState{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)};
      });
}

// One row per project: the first save inserts, later ones replace every field. `excluded` is the
// row the INSERT proposed, so the update reuses the same seven parameters.
void upsertCreativeState(Connection& db, std::string_view projectId, const CreativeState& state,
                         std::string_view now) {
  db.exec(
      "INSERT INTO creative_states (project_id, kind, brief, bible, outline, continuity, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (project_id) DO UPDATE SET kind = excluded.kind, "
      "brief = excluded.brief, bible = excluded.bible, outline = excluded.outline, "
      "continuity = excluded.continuity, updated_at = excluded.updated_at",
      {projectId, state.kind, state.brief, state.bible, state.outline, state.continuity, now});
}

std::optional<StoredStructure> selectStructure(Connection& db, std::string_view projectId) {
  return firstRow(db.exec("SELECT kind, structure FROM writing_structures WHERE project_id = $1", {projectId}),
                  [](const Row& row) { return StoredStructure{row.text(0), row.text(1)}; });
}

void upsertStructure(Connection& db, std::string_view projectId, const StoredStructure& structure,
                     std::string_view now) {
  db.exec(
      "INSERT INTO writing_structures (project_id, kind, structure, updated_at) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (project_id) DO UPDATE SET kind = excluded.kind, structure = excluded.structure, "
      "updated_at = excluded.updated_at",
      {projectId, structure.kind, structure.structure, now});
}

// Nothing means no canvas was saved; a saved empty document comes back as an empty string.
std::optional<std::string> selectCanvas(Connection& db, std::string_view projectId) {
  return firstRow(db.exec("SELECT document FROM canvases WHERE project_id = $1", {projectId}),
                  [](const Row& row) { return row.text(0); });
}

void upsertCanvas(Connection& db, std::string_view projectId, std::string_view document, std::string_view now) {
  db.exec(
      "INSERT INTO canvases (project_id, document, updated_at) VALUES ($1, $2, $3) "
      "ON CONFLICT (project_id) DO UPDATE SET document = excluded.document, updated_at = excluded.updated_at",
      {projectId, document, now});
}

namespace {

// insertVersion spells out the same columns on its own, so a new column has to be added in both
// places and in readVersion.
constexpr const char* kVersionColumns = "id, project_id, chapter_id, label, source, snapshot, created_at";

Version readVersion(const Row& row) {
  return {row.text(0), row.text(1), row.optionalText(2), row.text(3), row.text(4), row.text(5), row.text(6)};
}

}  // namespace

// Oldest first, with seq settling equal times. listVersions turns the list round for display,
// while an archive keeps this order.
std::vector<Version> selectVersions(Connection& db, std::string_view projectId) {
  return allRows(db.exec(std::string("SELECT ") + kVersionColumns +
                             " FROM versions WHERE project_id = $1 ORDER BY created_at, seq",
                         {projectId}),
                 readVersion);
}

std::optional<Version> selectVersion(Connection& db, std::string_view projectId, std::string_view versionId) {
  return firstRow(db.exec(std::string("SELECT ") + kVersionColumns + " FROM versions WHERE id = $1 AND project_id = $2",
                          {versionId, projectId}),
                  readVersion);
}

// chapterId is optional, and an absent one is bound as NULL, which readVersion turns back into an
// absent value.
void insertVersion(Connection& db, const Version& version) {
  db.exec(
      "INSERT INTO versions (id, project_id, chapter_id, label, source, snapshot, created_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7)",
      {version.id, version.projectId, version.chapterId, version.label, version.source, version.snapshot,
       version.createdAt});
}

// Newest first, the reverse of versions; both keys descend, so equal times are reversed too.
std::vector<Asset> selectAssets(Connection& db, std::string_view projectId) {
  return allRows(db.exec(std::string("SELECT ") + kAssetColumns +
                             " FROM assets WHERE project_id = $1 ORDER BY created_at DESC, seq DESC",
                         {projectId}),
                 readAsset);
}

// Matches on the owner and not the project, so an asset stored without a project can be found as
// well.
std::optional<Asset> selectOwnedAsset(Connection& db, std::string_view ownerId, std::string_view assetId) {
  return firstRow(
      db.exec(std::string("SELECT ") + kAssetColumns + " FROM assets WHERE id = $1 AND owner_id = $2",
              {assetId, ownerId}),
      readAsset);
}

// $1 to $10 follow kAssetColumns, which is why ownerId comes last. Only an empty projectId becomes
// NULL here.
void insertAsset(Connection& db, const Asset& asset) {
  db.exec(std::string("INSERT INTO assets (") + kAssetColumns + ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
          {asset.id, emptyAsNull(asset.projectId), asset.kind, asset.name, asset.mediaType, asset.fileName,
           asset.byteSize, asset.thumbnailFile, asset.createdAt, asset.ownerId});
}

}  // namespace tovani::postgres
