#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/asset_store.h"
#include "storage/chapter_store.h"
#include "storage/records.h"
#include "storage/postgres/connection.h"
#include "storage/version_store.h"
#include "storage/writing_store.h"

namespace tovani::postgres {

// Row-level reads and writes of project content, shared by the stores that
// need them inside their own transactions.

// Every change to a project's content takes this lock first, inside its
// transaction: writers of one project then follow each other (what one reads
// is what it writes over), and always lock in the same order, so they never
// deadlock. False when the project does not exist.
bool lockProject(Connection& db, std::string_view projectId);
void insertProject(Connection& db, const Project& project);
// Moves the project to the top of its owner's list.
void touchProject(Connection& db, std::string_view projectId, std::string_view now);

std::vector<Chapter> selectChapters(Connection& db, std::string_view projectId);
std::optional<Chapter> selectProjectChapter(Connection& db, std::string_view projectId, std::string_view chapterId);
void insertChapter(Connection& db, const Chapter& chapter);
// Nothing when the id is taken; tells whether it inserted.
bool insertChapterIfFree(Connection& db, const Chapter& chapter);
// A new chapter with a new id, placed after the project's last one.
Chapter appendChapter(Connection& db, std::string_view projectId, const std::string& title, const std::string& content,
                      std::string_view now);
// Applies the named changes to the chapter and its row.
void changeChapter(Connection& db, Chapter& chapter, const ChapterChanges& changes, std::string_view now);

std::optional<CreativeState> selectCreativeState(Connection& db, std::string_view projectId);
void upsertCreativeState(Connection& db, std::string_view projectId, const CreativeState& state,
                         std::string_view now);
std::optional<StoredStructure> selectStructure(Connection& db, std::string_view projectId);
void upsertStructure(Connection& db, std::string_view projectId, const StoredStructure& structure,
                     std::string_view now);

std::optional<std::string> selectCanvas(Connection& db, std::string_view projectId);
void upsertCanvas(Connection& db, std::string_view projectId, std::string_view document, std::string_view now);

// Oldest first.
std::vector<Version> selectVersions(Connection& db, std::string_view projectId);
std::optional<Version> selectVersion(Connection& db, std::string_view projectId, std::string_view versionId);
void insertVersion(Connection& db, const Version& version);

std::vector<Asset> selectAssets(Connection& db, std::string_view projectId);
std::optional<Asset> selectOwnedAsset(Connection& db, std::string_view ownerId, std::string_view assetId);
void insertAsset(Connection& db, const Asset& asset);

}  // namespace tovani::postgres
