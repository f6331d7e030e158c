/*
 * Opens media files by name and reads them whole. The checks run on the name first and then on the
 * opened descriptor, and readStoredFile builds on openStoredFile, so both keep the same rules.
 */
#include "media/stored_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "media/media_name.h"

namespace tovani {

std::optional<StoredFile> openStoredFile(const std::filesystem::path& folder, std::string_view name) {
  if (!isStoredFileName(name)) return std::nullopt;
  const auto path = folder / std::string(name);
  // O_NONBLOCK: opening a FIFO someone left there must not hang the thread.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  StoredFile stored{std::make_shared<OpenFile>(descriptor), {}};
  // fstat asks about the descriptor, not the path, so the answer holds for the opened file even if
  // the name is replaced meanwhile.
  if (::fstat(descriptor, &stored.info) != 0 || !S_ISREG(stored.info.st_mode) || stored.info.st_nlink != 1) {
    return std::nullopt;
  }
  return stored;
}

std::optional<std::string> readStoredFile(const std::filesystem::path& folder, std::string_view name,
                                          std::uint64_t maxBytes) {
  const auto stored = openStoredFile(folder, name);
  // Checked before the buffer is allocated, so maxBytes also bounds the memory used.
  if (!stored || static_cast<std::uint64_t>(stored->info.st_size) > maxBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(stored->info.st_size), '\0');
  std::size_t done = 0;
  // pread may return fewer bytes than asked; the explicit offset leaves the descriptor's own
  // position alone.
  while (done < bytes.size()) {
    const auto read = ::pread(stored->file->descriptor(), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return std::nullopt;  // an error, or the file shrank under us
    done += static_cast<std::size_t>(read);
  }
  return bytes;
}

}  // namespace tovani
