#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/options.h"
#include "common/base64.h"

namespace tovani {

// The folder of stored media files, the data directory's own or one that
// several instances share. File names carry 128 random bits, so a URL cannot
// be guessed from another one.
class MediaFolder {
 public:
  explicit MediaFolder(const ServerOptions& options);

  const std::filesystem::path& path() const { return folder_; }
  std::filesystem::path fileFor(std::string_view fileName) const { return folder_ / std::string(fileName); }
  static std::string newFileName(std::string_view extension);
  static std::string urlFor(std::string_view fileName);

 private:
  std::filesystem::path folder_;
};

// Writes one new media file, from base64 pieces or raw bytes. The bytes go to
// a hidden file that takes the real name only once it is complete, so nobody
// reading the folder (another instance included) ever sees half a file. The
// file is removed again unless keep() is called, so a failed request leaves
// nothing behind.
class MediaFileWriter {
 public:
  MediaFileWriter(const MediaFolder& folder, std::string fileName);
  ~MediaFileWriter();
  MediaFileWriter(const MediaFileWriter&) = delete;
  MediaFileWriter& operator=(const MediaFileWriter&) = delete;

  bool feed(std::string_view base64) { return decoder_.feed(base64); }
  void write(std::string_view bytes);
  // Closes the file and gives it its name; false when the base64 was cut off
  // or the disk failed.
  bool finish();
  std::uint64_t size() const { return written_; }
  const std::string& fileName() const { return fileName_; }
  void rename(std::string fileName);
  void keep() { kept_ = true; }

 private:
  std::filesystem::path folder_;
  std::string fileName_;
  std::filesystem::path partial_;
  std::FILE* file_ = nullptr;
  std::uint64_t written_ = 0;
  bool writeFailed_ = false;
  bool published_ = false;
  Base64Decoder decoder_;
  bool kept_ = false;
};

// Decodes a whole base64 payload into a new file of the folder; throws ApiError 400
// with the given message when it is not base64 or decodes to nothing.
std::unique_ptr<MediaFileWriter> writeMediaFile(const MediaFolder& folder, std::string_view base64, std::string_view extension,
                               const char* undecodableMessage);

}  // namespace tovani
