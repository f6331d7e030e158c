// Interim keeper: writes the file under the data directory without an asset record.
// Replaced by the asset store once it is merged.
#include "tasks/media_keeping.h"
#include <fstream>
#include "util/random.h"
namespace tovani {
KeptMedia keepGeneratedMedia(AppContext& context, const GenerationTask&, std::string_view kind, std::string_view, const std::string& bytes) {
  const auto id = randomUuid();
  auto dir = std::filesystem::path(context.options.dataDir) / "media";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (id + (kind == "video" ? ".mp4" : ".png")), std::ios::binary) << bytes;
  return {id, "/media/" + id + (kind == "video" ? ".mp4" : ".png")};
}
}
