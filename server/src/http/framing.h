#pragma once

#include <boost/system/error_code.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

inline constexpr std::size_t kHeaderLimit = 32 * 1024;
inline constexpr std::size_t kTargetLimit = 8 * 1024;

// An answer to a request that is not served; the connection is closed after it.
struct Refusal {
  int status;
  std::string message;
};

Refusal tooLarge(std::uint64_t limit);

// What to answer when the head or body of a request could not be read:
// malformed framing gets 400, a head beyond the limits 414 when the request
// line is to blame (its target is over-long, or the line never ended; then
// `parsedTarget` is 0) or else 431, a body beyond `bodyLimit` 413. Nothing
// when the client went away or was too slow; then no one waits for an answer.
std::optional<Refusal> refusalFor(const boost::system::error_code& error, std::size_t parsedTarget,
                                  std::uint64_t bodyLimit);

// The checks of a parsed head that the parser leaves open: the length of the
// target, and a transfer coding other than chunked, which leaves the body's
// end unknown.
std::optional<Refusal> checkHead(std::size_t targetLength, bool transferEncodingWithoutChunked);

}  // namespace tovani
