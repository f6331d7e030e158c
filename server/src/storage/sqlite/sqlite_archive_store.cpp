/*
 * Reads a project's content as one archive and writes an archive back as a new project. Reading
 * uses a single snapshot and importing a single write transaction, so neither shows nor leaves a
 * half-finished project.
 */
#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"
#include "util/clock.h"

namespace tovani {

ProjectArchive SqliteArchiveStore::readArchive(std::string_view projectId) {
  auto db = pool_.acquire();
  // Without the snapshot, an edit between two selects could pair old chapters with a newer canvas.
  // archive.project is not set here.
  sqlite::ReadTransaction snapshot(*db);
  ProjectArchive archive;
  archive.writing = {sqlite::selectChapters(*db, projectId), sqlite::selectCreativeState(*db, projectId),
                     sqlite::selectStructure(*db, projectId)};
  archive.canvas = sqlite::selectCanvas(*db, projectId);
  archive.versions = sqlite::selectVersions(*db, projectId);
  archive.assets = sqlite::selectAssets(*db, projectId);
  return archive;
}

Project SqliteArchiveStore::importArchive(std::string_view ownerId, std::string_view projectId,
                                          const ProjectArchive& archive) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  Project project{std::string(projectId), std::string(ownerId), archive.project.name, archive.project.type,
                  archive.project.progress, now, now};
  sqlite::Transaction transaction(*db);
  // The project row goes first so that rows referring to it pass foreign key checks.
  db->prepare(
        "INSERT INTO projects (id, owner_id, name, type, progress, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, project.id)
      .bind(2, project.ownerId)
      .bind(3, project.name)
      .bind(4, project.type)
      .bind(5, project.progress)
      .bind(6, project.createdAt)
      .bind(7, project.updatedAt)
      .run();
  // Chapters, versions and assets are stored with the ids and project ids they carry, so those
  // must already name the new project.
  for (const auto& chapter : archive.writing.chapters) sqlite::insertChapter(*db, chapter);
  if (archive.writing.creativeState) sqlite::upsertCreativeState(*db, projectId, *archive.writing.creativeState, now);
  if (archive.writing.structure) sqlite::upsertStructure(*db, projectId, *archive.writing.structure, now);
  if (archive.canvas) sqlite::upsertCanvas(*db, projectId, *archive.canvas, now);
  for (const auto& version : archive.versions) sqlite::insertVersion(*db, version);
  // Copied by value because the archive is const; the importing user replaces the owner recorded
  // in it.
  for (auto asset : archive.assets) {
    asset.ownerId = std::string(ownerId);
    sqlite::insertAsset(*db, asset);
  }
  transaction.commit();
  return project;
}

}  // namespace tovani
