#include "http/static_site.h"

#include <fstream>
#include <sstream>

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
  return name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

StaticSite::StaticSite(std::filesystem::path root) : root_(std::move(root)) {}

Reply StaticSite::serve(std::string_view requestPath) const {
  auto isFile = [this](const std::string& name) {
    if (!isSafeRelative(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / name, ec);
  };
  const auto name = lookupSitePath(requestPath, isFile);
  if (!name) throw notFound("文件不存在");
  std::ifstream file(root_ / *name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  Reply reply = Reply::bytes(content.str(), mediaTypeFor(*name));
  // Built scripts and styles carry a content hash in their names.
  const bool hashed = name->find("assets/") != std::string::npos;
  reply.header("Cache-Control", hashed ? "public, max-age=31536000, immutable" : "no-cache");
  return reply;
}

}  // namespace tovani
