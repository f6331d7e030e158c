/*
 * Implements the canvas, version, asset and archive stores on top of the shared row functions.
 * Each method leases one connection for its whole length. Reads that span several tables use a
 * snapshot transaction so that the parts belong to one moment, and writes that also move the
 * project's update time use a write transaction that locks the project first.
 */
#include <algorithm>

#include "storage/postgres/content_rows.h"
#include "storage/postgres/postgres_stores.h"
#include "util/clock.h"

namespace tovani {

using postgres::Transaction;

std::optional<std::string> PostgresCanvasStore::loadCanvas(std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::selectCanvas(*db, projectId);
}

void PostgresCanvasStore::saveCanvas(std::string_view projectId, std::string_view document) {
  auto db = pool_.acquire();
  // One time for both the canvas row and the project, so the two stamps agree.
  const std::string now = nowIso8601();
  Transaction transaction(*db);
  // Taken before the upsert so that two saves of one project run one after the other, and the
  // later one replaces a finished canvas.
  postgres::lockProject(*db, projectId);
  postgres::upsertCanvas(*db, projectId, document, now);
  postgres::touchProject(*db, projectId, now);
  transaction.commit();
}

WritingContent PostgresVersionStore::readWritingContent(std::string_view projectId) {
  auto db = pool_.acquire();
  // Without the snapshot, a save landing between the three selects could pair new chapters with an
  // older creative state or structure.
  Transaction snapshot(*db, Transaction::Kind::Snapshot);
  WritingContent content{postgres::selectChapters(*db, projectId), postgres::selectCreativeState(*db, projectId),
                         postgres::selectStructure(*db, projectId)};
  snapshot.commit();
  return content;
}

void PostgresVersionStore::addVersion(const Version& version) {
  auto db = pool_.acquire();
  postgres::insertVersion(*db, version);
}

std::vector<Version> PostgresVersionStore::listVersions(std::string_view projectId) {
  auto db = pool_.acquire();
  auto versions = postgres::selectVersions(*db, projectId);
  // The query returns oldest first, as archives need; callers of this list get newest first.
  std::reverse(versions.begin(), versions.end());
  return versions;
}

std::optional<Version> PostgresVersionStore::findVersion(std::string_view projectId, std::string_view versionId) {
  auto db = pool_.acquire();
  return postgres::selectVersion(*db, projectId, versionId);
}

void PostgresAssetStore::addAsset(const Asset& asset) {
  auto db = pool_.acquire();
  // Without a project there is no row to lock or stamp, and a single INSERT is atomic by itself.
  if (asset.projectId.empty()) {
    postgres::insertAsset(*db, asset);
    return;
  }
  Transaction transaction(*db);
  postgres::lockProject(*db, asset.projectId);
  postgres::insertAsset(*db, asset);
  // The project takes the asset's own creation time, not a fresh clock reading.
  postgres::touchProject(*db, asset.projectId, asset.createdAt);
  transaction.commit();
}

std::vector<Asset> PostgresAssetStore::listAssets(std::string_view projectId) {
  auto db = pool_.acquire();
  return postgres::selectAssets(*db, projectId);
}

std::optional<Asset> PostgresAssetStore::findAsset(std::string_view ownerId, std::string_view assetId) {
  auto db = pool_.acquire();
  return postgres::selectOwnedAsset(*db, ownerId, assetId);
}

void PostgresAssetStore::setThumbnail(std::string_view assetId, std::string_view fileName) {
  auto db = pool_.acquire();
  db->exec("UPDATE assets SET thumbnail_file = $1 WHERE id = $2", {fileName, assetId});
}

// Fills the writing, canvas, versions and assets from one snapshot. archive.project is not set
// here, although importArchive reads the name, type and progress from it.
ProjectArchive PostgresArchiveStore::readArchive(std::string_view projectId) {
  auto db = pool_.acquire();
  Transaction snapshot(*db, Transaction::Kind::Snapshot);
  ProjectArchive archive;
  archive.writing = {postgres::selectChapters(*db, projectId), postgres::selectCreativeState(*db, projectId),
                     postgres::selectStructure(*db, projectId)};
  archive.canvas = postgres::selectCanvas(*db, projectId);
  archive.versions = postgres::selectVersions(*db, projectId);
  archive.assets = postgres::selectAssets(*db, projectId);
  snapshot.commit();
  return archive;
}

// Creates the project and all its content in one transaction, so a failure at any row leaves
// nothing behind. Chapters, versions and assets are inserted with the ids and project ids they
// already carry; the caller must have set these to match projectId beforehand. No project lock is
// needed, since other connections cannot see the new project before the commit.
Project PostgresArchiveStore::importArchive(std::string_view ownerId, std::string_view projectId,
                                            const ProjectArchive& archive) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  // Both project times are the moment of import, while chapters and versions keep the times in the
  // archive.
  Project project{std::string(projectId), std::string(ownerId), archive.project.name, archive.project.type,
                  archive.project.progress, now, now};
  Transaction transaction(*db);
  postgres::insertProject(*db, project);
  for (const auto& chapter : archive.writing.chapters) postgres::insertChapter(*db, chapter);
  if (archive.writing.creativeState) {
    postgres::upsertCreativeState(*db, projectId, *archive.writing.creativeState, now);
  }
  if (archive.writing.structure) postgres::upsertStructure(*db, projectId, *archive.writing.structure, now);
  if (archive.canvas) postgres::upsertCanvas(*db, projectId, *archive.canvas, now);
  for (const auto& version : archive.versions) postgres::insertVersion(*db, version);
  // Copied by value because the archive is const and the importing user has to replace the owner
  // recorded in it.
  for (auto asset : archive.assets) {
    asset.ownerId = std::string(ownerId);
    postgres::insertAsset(*db, asset);
  }
  transaction.commit();
  return project;
}

}  // namespace tovani
