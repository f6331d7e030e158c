#include "tasks/media_keeping.h"

#include <fstream>

#include "assets/asset_name.h"
#include "assets/media_folder.h"
#include "assets/media_kind.h"
#include "util/clock.h"
#include "util/random.h"

namespace tovani {

KeptMedia keepGeneratedMedia(AppContext& context, const GenerationTask& task, std::string_view kind,
                             std::string_view mediaType, const std::string& bytes) {
  const MediaFolder folder(context.options.dataDir);
  const std::string fileName = MediaFolder::newFileName(extensionFor(mediaType));
  const auto path = folder.fileFor(fileName);
  {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
  }
  KeptMedia kept{"", MediaFolder::urlFor(fileName)};
  // Without a project the asset is the user's own.
  Asset asset{randomUuid(), task.projectId, std::string(kind), generatedAssetName(kind, task.prompt),
              std::string(mediaType), fileName, static_cast<std::int64_t>(bytes.size()), std::nullopt, nowIso8601(),
              task.ownerId};
  try {
    context.store.assets.addAsset(asset);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    throw;
  }
  kept.assetId = asset.id;
  return kept;
}

}  // namespace tovani
