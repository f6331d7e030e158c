#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/base64.h"

namespace tovani {

// The folder of stored media files under the data directory. File names carry
// 128 random bits, so a URL cannot be guessed from another one.
class MediaFolder {
 public:
  explicit MediaFolder(const std::string& dataDir);

  const std::filesystem::path& path() const { return folder_; }
  std::filesystem::path fileFor(std::string_view fileName) const { return folder_ / std::string(fileName); }
  static std::string newFileName(std::string_view extension);
  static std::string urlFor(std::string_view fileName);

 private:
  std::filesystem::path folder_;
};

// Writes one new media file from base64 pieces. The file is removed again
// unless keep() is called, so a failed request leaves nothing behind.
class MediaFileWriter {
 public:
  MediaFileWriter(const MediaFolder& folder, std::string fileName);
  ~MediaFileWriter();
  MediaFileWriter(const MediaFileWriter&) = delete;
  MediaFileWriter& operator=(const MediaFileWriter&) = delete;

  bool feed(std::string_view base64) { return decoder_.feed(base64); }
  // Closes the file; false when the base64 was cut off or the disk failed.
  bool finish();
  std::uint64_t size() const { return decoder_.decodedBytes(); }
  const std::string& fileName() const { return fileName_; }
  void rename(std::string fileName);
  void keep() { kept_ = true; }

 private:
  std::filesystem::path folder_;
  std::string fileName_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  Base64Decoder decoder_;
  bool kept_ = false;
};

// Decodes a whole base64 payload into a new file of the folder; throws ApiError 400
// with the given message when it is not base64 or decodes to nothing.
std::unique_ptr<MediaFileWriter> writeMediaFile(const MediaFolder& folder, std::string_view base64, std::string_view extension,
                               const char* undecodableMessage);

}  // namespace tovani
