/*
 * Stores new media files in two stages, a partial file and then a rename. Base64 given to feed()
 * comes back from the decoder through write(), so decoded and raw bytes share one size count and
 * one failure flag, which finish() reads.
 */
#include "assets/media_folder.h"

#include <cstdio>

#include "util/api_error.h"
#include "util/random.h"

namespace tovani {

MediaFolder::MediaFolder(const ServerOptions& options) : folder_(mediaFolderOf(options)) {
  std::filesystem::create_directories(folder_);
}

std::string MediaFolder::newFileName(std::string_view extension) { return randomHex(16) + std::string(extension); }

std::string MediaFolder::urlFor(std::string_view fileName) { return "/media/" + std::string(fileName); }

MediaFileWriter::MediaFileWriter(const MediaFolder& folder, std::string fileName)
    : folder_(folder.path()),
      fileName_(std::move(fileName)),
      // A leading dot: the media route never serves such a name.
      partial_(folder_ / ("." + fileName_ + ".partial")),
      file_(std::fopen(partial_.c_str(), "wbx")),
      decoder_([this](std::string_view bytes) { write(bytes); }) {
  if (!file_) throw std::runtime_error("cannot create media file " + partial_.string());
}

MediaFileWriter::~MediaFileWriter() {
  if (file_) std::fclose(file_);
  if (kept_) return;
  std::error_code ignored;
  // published_ tells which of the two names the file has now. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  std::filesystem::remove(published_ ? folder_ / fileName_ : partial_, ignored);
}

void MediaFileWriter::write(std::string_view bytes) {
  if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) writeFailed_ = true;
  written_ += bytes.size();
}

bool MediaFileWriter::finish() {
  const bool decoded = decoder_.finish();
  // fclose writes out what is still buffered, so a full disk may show only here, before the
  // rename.
  const bool closed = file_ && std::fclose(file_) == 0;
  file_ = nullptr;
  if (!decoded || !closed || writeFailed_) return false;
  std::error_code failed;
  std::filesystem::rename(partial_, folder_ / fileName_, failed);
  published_ = !failed;
  return published_;
}

void MediaFileWriter::rename(std::string fileName) {
  // Before finish() only the stored name changes, and the later publishing uses it. If this rename
  // throws, fileName_ still names the existing file, so the destructor removes the right one.
  if (published_) std::filesystem::rename(folder_ / fileName_, folder_ / fileName);
  fileName_ = std::move(fileName);
}

std::unique_ptr<MediaFileWriter> writeMediaFile(const MediaFolder& folder, std::string_view base64,
                                                std::string_view extension, const char* undecodableMessage) {
  auto writer = std::make_unique<MediaFileWriter>(folder, MediaFolder::newFileName(extension));
  if (!writer->feed(base64) || !writer->finish() || writer->size() == 0) throw badRequest(undecodableMessage);
  return writer;
}

}  // namespace tovani
