/*
 * serve() has lookupSitePath try candidate names against resolve(), which vets a name as text
 * first and as a canonical path second; readWhole() then loads the chosen file into memory. A
 * refused name, a missing file and a failed read all end in the same not-found error.
 */
#include "http/static_site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/site_path.h"
#include "http/mime.h"
#include "http/router.h"
#include "util/api_error.h"

namespace tovani {
namespace {

// Absolute names and ".." segments never reach the disk.
bool isSafeRelative(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (auto segment : splitPath(name)) {
    if (segment == "." || segment == "..") return false;
  }
  // A NUL would cut the name short once it is passed on as a C string, so the path opened would
  // differ from the one checked.
  return name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool isWithin(const std::filesystem::path& root, const std::filesystem::path& resolved) {
  // Compares whole path components, not characters: for root /srv/site, /srv/site-old/a differs at
  // its second component and is refused. The root itself is refused too, as nothing is left after
  // it.
  const auto [rootEnd, rest] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  return rootEnd == root.end() && rest != resolved.end();
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
  // The path is already canonical, so a link in its last place appeared since and O_NOFOLLOW makes
  // the open fail. O_NONBLOCK keeps a FIFO from blocking the worker until a writer comes.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return std::nullopt;
  const OpenFile file(descriptor);
  struct stat info {};
  // Asks the open descriptor, not the path, which may have been replaced meanwhile.
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string content(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const auto read = ::read(descriptor, content.data() + done, content.size() - done);
    if (read < 0 && errno == EINTR) continue;
    // A file that shrank after fstat ends early here and counts as unreadable, so no reply is
    // padded with zeros.
    if (read <= 0) return std::nullopt;
    done += static_cast<std::size_t>(read);
  }
  return content;
}

}  // namespace

StaticSite::StaticSite(const std::filesystem::path& root) : root_(std::filesystem::canonical(root)) {}

std::optional<std::filesystem::path> StaticSite::resolve(const std::string& name) const {
  if (!isSafeRelative(name)) return std::nullopt;
  std::error_code ec;
  auto resolved = std::filesystem::canonical(root_ / name, ec);
  // A link inside the site may point elsewhere inside it, never out of it.
  if (ec || !isWithin(root_, resolved) || !std::filesystem::is_regular_file(resolved, ec)) return std::nullopt;
  return resolved;
}

Reply StaticSite::serve(std::string_view requestPath) const {
  const auto name = lookupSitePath(requestPath, [this](const std::string& name) { return resolve(name).has_value(); });
  const auto path = name ? resolve(*name) : std::nullopt;
  auto content = path ? readWhole(*path) : std::nullopt;
  if (!content) throw notFound("文件不存在");
  Reply reply = Reply::bytes(std::move(*content), mediaTypeFor(*name));
  // Built scripts and styles carry a content hash in their names.
  const bool hashed = name->find("assets/") != std::string::npos;
  reply.header("Cache-Control", hashed ? "public, max-age=31536000, immutable" : "no-cache");
  return reply;
}

}  // namespace tovani
