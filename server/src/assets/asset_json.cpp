/*
 * Shapes a stored asset into the JSON object sent to clients, turning stored file names into URLs
 * and leaving the uploader out.
 */
#include "assets/asset_json.h"

#include "assets/media_folder.h"

namespace tovani {

boost::json::object assetJson(const Asset& asset) {
  boost::json::object metadata{{"mediaType", asset.mediaType}, {"size", asset.byteSize}};
  // Left out rather than sent as null, so clients test for the key's presence.
  if (asset.thumbnailFile) metadata["thumbnailUrl"] = MediaFolder::urlFor(*asset.thumbnailFile);
  return {{"id", asset.id},
          {"projectId", asset.projectId},
          {"kind", asset.kind},
          {"name", asset.name},
          {"url", MediaFolder::urlFor(asset.fileName)},
          {"metadata", std::move(metadata)},
          {"createdAt", asset.createdAt}};
}

}  // namespace tovani
