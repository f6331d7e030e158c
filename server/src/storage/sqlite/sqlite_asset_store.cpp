/*
 * Stores asset records, which hold a file's name, type and size, and finds them by project or by
 * owner.
 */
#include "storage/sqlite/content_rows.h"
#include "storage/sqlite/sqlite_content_stores.h"

namespace tovani {

void SqliteAssetStore::addAsset(const Asset& asset) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  sqlite::insertAsset(*db, asset);
  // An asset without a project has nothing to touch. Otherwise the project takes the asset's own
  // creation time, so the two agree.
  if (!asset.projectId.empty()) sqlite::touchProject(*db, asset.projectId, asset.createdAt);
  transaction.commit();
}

std::vector<Asset> SqliteAssetStore::listAssets(std::string_view projectId) {
  auto db = pool_.acquire();
  return sqlite::selectAssets(*db, projectId);
}

std::optional<Asset> SqliteAssetStore::findAsset(std::string_view ownerId, std::string_view assetId) {
  auto db = pool_.acquire();
  return sqlite::selectOwnedAsset(*db, ownerId, assetId);
}

void SqliteAssetStore::setThumbnail(std::string_view assetId, std::string_view fileName) {
  auto db = pool_.acquire();
  db->prepare("UPDATE assets SET thumbnail_file = ? WHERE id = ?").bind(1, fileName).bind(2, assetId).run();
}

}  // namespace tovani
