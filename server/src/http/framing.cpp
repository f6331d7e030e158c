/*
 * Chooses the error answer for a request that cannot be served because of its framing or size.
 * refusalFor sorts the errors of Beast's parser, while checkHead looks at a head that parsed
 * without error. An empty result means there is nothing to send from refusalFor, and no objection
 * from checkHead.
 */
#include "http/framing.h"

#include <boost/beast/http/error.hpp>

#include "util/api_error.h"

namespace tovani {

namespace http = boost::beast::http;

Refusal tooLarge(std::uint64_t limit) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  // From 1 MiB up the size is rounded down, so 1.5 MiB reads as 1 MB; below that it is rounded up,
  // so 1500 bytes read as 2 KB and a small limit does not show as 0.
  const std::string size =
      limit >= kMiB ? std::to_string(limit / kMiB) + " MB" : std::to_string((limit + 1023) / 1024) + " KB";
  return {413, "请求内容过大（上限 " + size + "）"};
}

std::optional<Refusal> refusalFor(const boost::system::error_code& error, std::size_t parsedTarget,
                                  std::uint64_t bodyLimit) {
  // bad_target serves only to fetch the category that Beast's HTTP errors share. Socket errors
  // belong to other categories, and their numbers could coincide with an unrelated case below.
  if (error.category() != http::make_error_code(http::error::bad_target).category()) return std::nullopt;
  switch (static_cast<http::error>(error.value())) {
    case http::error::end_of_stream:
    case http::error::partial_message:
    case http::error::short_read:
    case http::error::stale_parser:
    case http::error::need_more:
    case http::error::need_buffer:
    case http::error::end_of_chunk:
      return std::nullopt;
    case http::error::header_limit:
      if (parsedTarget == 0 || parsedTarget > kTargetLimit) return Refusal{414, "请求地址过长"};
      return Refusal{431, "请求头过大"};
    case http::error::body_limit:
      return tooLarge(bodyLimit);
    case http::error::bad_content_length:
    case http::error::multiple_content_length:
      return Refusal{400, "请求的内容长度不正确"};
    case http::error::bad_transfer_encoding:
      return Refusal{400, "请求的传输编码不正确"};
    case http::error::bad_chunk:
    case http::error::bad_chunk_extension:
      return Refusal{400, "请求的分块编码不正确"};
    default:
      // The parser's other errors, such as a bad method or version, also mean a malformed request.
      return Refusal{400, messages::kBadRequest};
  }
}

std::optional<Refusal> checkHead(std::size_t targetLength, bool transferEncodingWithoutChunked) {
  if (targetLength > kTargetLimit) return Refusal{414, "请求地址过长"};
  if (transferEncodingWithoutChunked) return Refusal{400, "请求的传输编码不正确"};
  return std::nullopt;
}

}  // namespace tovani
