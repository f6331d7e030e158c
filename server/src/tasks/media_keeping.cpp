/*
 * Writes generated bytes to the media folder and records them as an asset that belongs to the
 * task's owner and project.
 */
#include "tasks/media_keeping.h"

#include "assets/asset_name.h"
#include "assets/media_folder.h"
#include "assets/media_kind.h"
#include "util/clock.h"
#include "util/random.h"

namespace tovani {

// The order matters: the file is finished before the asset is added, so no asset names a file that
// could not be written, and keep() comes last, so it is not reached when addAsset throws.
KeptMedia keepGeneratedMedia(AppContext& context, const GenerationTask& task, std::string_view kind,
                             std::string_view mediaType, const std::string& bytes) {
  const MediaFolder folder(context.options);
  MediaFileWriter file(folder, MediaFolder::newFileName(extensionFor(mediaType)));
  file.write(bytes);
  if (!file.finish()) throw std::runtime_error("cannot write media file " + file.fileName());
  KeptMedia kept{"", MediaFolder::urlFor(file.fileName())};
  // Without a project the asset is the user's own.
  Asset asset{randomUuid(), task.projectId, std::string(kind), generatedAssetName(kind, task.prompt),
              std::string(mediaType), file.fileName(), static_cast<std::int64_t>(bytes.size()), std::nullopt,
              nowIso8601(), task.ownerId};
  context.store.assets.addAsset(asset);
  file.keep();
  kept.assetId = asset.id;
  return kept;
}

}  // namespace tovani
