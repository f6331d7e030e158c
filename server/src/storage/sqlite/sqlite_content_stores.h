/*
 * Declares six stores that put the storage interfaces for project content on top of SQLite. They
 * share one shape: each keeps only a reference to a connection pool, which must outlive it, and
 * holds no rows or connection of its own. Several stores can therefore work on one pool side by
 * side, with the database as their only shared state.
 */
#pragma once

#include "storage/archive_store.h"
#include "storage/asset_store.h"
#include "storage/canvas_store.h"
#include "storage/chapter_store.h"
#include "storage/sqlite/connection.h"
#include "storage/version_store.h"
#include "storage/writing_store.h"

namespace tovani {

// The SQLite side of a project's content: canvas, chapters, writing state,
// versions, assets, and whole-project archives.

class SqliteCanvasStore : public CanvasStore {
 public:
  explicit SqliteCanvasStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  std::optional<std::string> loadCanvas(std::string_view projectId) override;
  void saveCanvas(std::string_view projectId, std::string_view document) override;

 private:
  sqlite::ConnectionPool& pool_;
};

// Listing and creating go by project id. Finding, updating and deleting go by owner and chapter
// id, and report a chapter outside that owner's projects as nullopt or false.
class SqliteChapterStore : public ChapterStore {
 public:
  explicit SqliteChapterStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  std::vector<Chapter> listChapters(std::string_view projectId) override;
  // titleFor receives the existing titles in chapter order and returns the title for the new one.
  Chapter createChapter(std::string_view projectId, const ChapterTitleRule& titleFor) override;
  std::optional<Chapter> findChapter(std::string_view ownerId, std::string_view chapterId) override;
  std::optional<Chapter> updateChapter(std::string_view ownerId, std::string_view chapterId,
                                       const ChapterChanges& changes) override;
  bool deleteChapter(std::string_view ownerId, std::string_view chapterId) override;

 private:
  sqlite::ConnectionPool& pool_;
};

class SqliteWritingStore : public WritingStore {
 public:
  explicit SqliteWritingStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  std::optional<CreativeState> loadCreativeState(std::string_view projectId) override;
  std::optional<StoredStructure> loadStructure(std::string_view projectId) override;
  void saveStructure(std::string_view projectId, const StoredStructure& structure) override;
  // change gets the unit by mutable reference, so it edits in place and returns nothing.
  void changeWriting(std::string_view projectId, const std::function<void(WritingUnit&)>& change) override;

 private:
  sqlite::ConnectionPool& pool_;
};

class SqliteVersionStore : public VersionStore {
 public:
  explicit SqliteVersionStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  WritingContent readWritingContent(std::string_view projectId) override;
  void addVersion(const Version& version) override;
  std::vector<Version> listVersions(std::string_view projectId) override;
  std::optional<Version> findVersion(std::string_view projectId, std::string_view versionId) override;

 private:
  sqlite::ConnectionPool& pool_;
};

// An asset with an empty projectId belongs to no project. It is stored with NULL there and does
// not appear in listAssets(), but findAsset() still finds it by owner.
class SqliteAssetStore : public AssetStore {
 public:
  explicit SqliteAssetStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  void addAsset(const Asset& asset) override;
  std::vector<Asset> listAssets(std::string_view projectId) override;
  std::optional<Asset> findAsset(std::string_view ownerId, std::string_view assetId) override;
  void setThumbnail(std::string_view assetId, std::string_view fileName) override;

 private:
  sqlite::ConnectionPool& pool_;
};

class SqliteArchiveStore : public ArchiveStore {
 public:
  explicit SqliteArchiveStore(sqlite::ConnectionPool& pool) : pool_(pool) {}
  ProjectArchive readArchive(std::string_view projectId) override;
  // The caller picks the new project's id and must already have put it in the archive's chapters,
  // versions and assets. A failed insert throws and leaves nothing behind.
  Project importArchive(std::string_view ownerId, std::string_view projectId, const ProjectArchive& archive) override;

 private:
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
