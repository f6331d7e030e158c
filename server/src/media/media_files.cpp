/*
 * Answers a media request from one open file and the fstat data taken with it. The path is reduced
 * to a stored name, the name is opened, and tag, date and size all come from that one stat, so the
 * headers describe the file being sent. If-None-Match is settled first, then If-Range decides
 * whether the Range header counts, and readRange chooses between 200, 206 and 416. The reply
 * carries a slice of the shared open file, not its bytes.
 */
#include "media/media_files.h"

#include <sys/stat.h>

#include <ctime>

#include "http/mime.h"
#include "media/byte_range.h"
#include "media/media_name.h"
#include "media/stored_file.h"
#include "util/api_error.h"

namespace tovani {
namespace {

// gmtime_r fills a local struct, so threads share no buffer, and its UTC result is what makes the
// literal "GMT" true.
std::string httpDate(std::time_t seconds) {
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Changes with size or modification time: 5 bytes modified at 2 s and 7 ns give "5-2000000007",
// quotes included.
std::string entityTag(const struct stat& info) {
  const auto nanos = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ull +
                     static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
  return "\"" + std::to_string(info.st_size) + "-" + std::to_string(nanos) + "\"";
}

// Weak comparison over a comma-separated list. For the tag "b", the header "a", W/"b" fails on its
// first piece; the second loses its space and W/ and matches.
bool tagMatches(std::string_view header, std::string_view tag) {
  if (header == "*") return true;
  std::size_t start = 0;
  while (start < header.size()) {
    auto end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    auto candidate = header.substr(start, end - start);
    while (!candidate.empty() && candidate.front() == ' ') candidate.remove_prefix(1);
    while (!candidate.empty() && candidate.back() == ' ') candidate.remove_suffix(1);
    if (candidate.substr(0, 2) == "W/") candidate.remove_prefix(2);
    if (candidate == tag) return true;
    // After the last piece this is size + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace

Reply serveMedia(const std::filesystem::path& folder, const Request& request) {
  if (request.method != "GET" && request.method != "HEAD") throw ApiError(405, messages::kMethodNotAllowed);
  const auto name = mediaFileName(request.path);
  const auto stored = name ? openStoredFile(folder, *name) : std::nullopt;
  if (!stored) throw notFound("文件不存在");
  const struct stat& info = stored->info;

  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  const std::string tag = entityTag(info);
  Reply reply;
  reply.header("ETag", tag);
  reply.header("Last-Modified", httpDate(info.st_mtim.tv_sec));
  reply.header("Cache-Control", "public, max-age=31536000, immutable");
  reply.header("Accept-Ranges", "bytes");
  // Uploaded files are served as what they claim to be, never sniffed into
  // something else, and never run as a page of this origin if opened directly.
  reply.header("X-Content-Type-Options", "nosniff");
  reply.header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox");
  if (const auto match = request.header("if-none-match"); match && tagMatches(*match, tag)) {
    reply.status = 304;
    return reply;
  }

  auto rangeHeader = request.header("range");
  // Compared exactly, so a date or a weak tag also drops the range and the whole file is sent. A
  // client thus can't join a slice of new content to older bytes.
  if (const auto ifRange = request.header("if-range"); ifRange && *ifRange != tag) rangeHeader.reset();
  const RangeAnswer range = readRange(rangeHeader, size);
  if (range.outcome == RangeOutcome::Unsatisfiable) {
    // A fresh reply, so the year-long caching headers set above don't stick to the error.
    Reply refused = Reply::error(416, "请求的范围超出文件大小");
    refused.header("Content-Range", "bytes */" + std::to_string(size));
    return refused;
  }
  reply.header("Content-Type", mediaTypeFor(*name));
  if (range.outcome == RangeOutcome::Partial) {
    reply.status = 206;
    // The last position is inclusive: first 100 and length 50 give "bytes 100-149/". A Partial
    // range must hold at least one byte, or the subtraction is off.
    reply.header("Content-Range", "bytes " + std::to_string(range.range.first) + "-" +
                                      std::to_string(range.range.first + range.range.length - 1) + "/" +
                                      std::to_string(size));
    reply.file = FileSlice{stored->file, range.range.first, range.range.length};
  } else {
    reply.file = FileSlice{stored->file, 0, size};
  }
  return reply;
}

}  // namespace tovani
