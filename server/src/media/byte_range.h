#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovani {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

enum class RangeOutcome { Whole, Partial, Unsatisfiable };

struct RangeAnswer {
  RangeOutcome outcome = RangeOutcome::Whole;
  ByteRange range;  // for Partial
};

// Reads a Range header against a file of `size` bytes. One range of the
// forms "bytes=a-b", "bytes=a-" and "bytes=-n" is served; anything the server
// does not understand (other units, several ranges, bad syntax) is ignored and
// the whole file is sent, as HTTP allows. A well-formed range that lies
// wholly outside the file is Unsatisfiable (416).
RangeAnswer readRange(std::optional<std::string_view> header, std::uint64_t size);

}  // namespace tovani
