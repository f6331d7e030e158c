#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// A stored media file; the bytes live in the media folder under fileName.
struct Asset {
  std::string id;
  std::string projectId;  // empty for media generated outside any project
  std::string kind;  // "image", "video" or "audio"
  std::string name;
  std::string mediaType;
  std::string fileName;
  std::int64_t byteSize = 0;
  std::optional<std::string> thumbnailFile;
  std::string createdAt;
  std::string ownerId;  // the user the asset belongs to, with or without a project
};

class AssetStore {
 public:
  virtual ~AssetStore() = default;

  // Records the asset as given and marks its project, if any, as just worked on.
  virtual void addAsset(const Asset& asset) = 0;
  virtual std::vector<Asset> listAssets(std::string_view projectId) = 0;
  // Another user's asset behaves like an unknown one.
  virtual std::optional<Asset> findAsset(std::string_view ownerId, std::string_view assetId) = 0;
  virtual void setThumbnail(std::string_view assetId, std::string_view fileName) = 0;
};

}  // namespace tovani
