#include "assets/media_folder.h"

#include <cstdio>

#include "util/api_error.h"
#include "util/random.h"

namespace tovani {

MediaFolder::MediaFolder(const std::string& dataDir) : folder_(std::filesystem::path(dataDir) / "media") {
  std::filesystem::create_directories(folder_);
}

std::string MediaFolder::newFileName(std::string_view extension) { return randomHex(16) + std::string(extension); }

std::string MediaFolder::urlFor(std::string_view fileName) { return "/media/" + std::string(fileName); }

MediaFileWriter::MediaFileWriter(const MediaFolder& folder, std::string fileName)
    : folder_(folder.path()),
      fileName_(std::move(fileName)),
      file_(std::fopen((folder_ / fileName_).c_str(), "wbx")),
      decoder_([this](std::string_view bytes) {
        if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) writeFailed_ = true;
      }) {
  if (!file_) throw std::runtime_error("cannot create media file " + (folder_ / fileName_).string());
}

MediaFileWriter::~MediaFileWriter() {
  if (file_) std::fclose(file_);
  if (!kept_) {
    std::error_code ignored;
    std::filesystem::remove(folder_ / fileName_, ignored);
  }
}

bool MediaFileWriter::finish() {
  const bool decoded = decoder_.finish();
  const bool closed = file_ && std::fclose(file_) == 0;
  file_ = nullptr;
  return decoded && closed && !writeFailed_;
}

void MediaFileWriter::rename(std::string fileName) {
  std::filesystem::rename(folder_ / fileName_, folder_ / fileName);
  fileName_ = std::move(fileName);
}

std::unique_ptr<MediaFileWriter> writeMediaFile(const MediaFolder& folder, std::string_view base64,
                                                std::string_view extension, const char* undecodableMessage) {
  auto writer = std::make_unique<MediaFileWriter>(folder, MediaFolder::newFileName(extension));
  if (!writer->feed(base64) || !writer->finish() || writer->size() == 0) throw badRequest(undecodableMessage);
  return writer;
}

}  // namespace tovani
