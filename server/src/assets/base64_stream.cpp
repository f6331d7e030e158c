/*
 * Converts base64 in pieces, so large media need not be held whole in both forms. Base64Decoder
 * takes text cut at any point, carries an incomplete group over in `pending_`, and passes decoded
 * bytes to its sink; finish must be called at the end to detect a leftover. appendBase64 goes the
 * other way, pulling bytes from a reader.
 */
#include "assets/base64_stream.h"

#include <sodium.h>

#include <vector>

namespace tovani {
namespace {

constexpr std::size_t kGroupChunk = 64 * 1024;  // characters, a multiple of 4

}  // namespace

// Expects a length divisible by 4. The sink's view points into `buffer_`, which the next call
// overwrites.
bool Base64Decoder::decode(std::string_view groups) {
  if (groups.empty()) return true;
  if (ended_) return false;
  buffer_.resize(groups.size() / 4 * 3);
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(buffer_.data()), buffer_.size(), groups.data(),
                        groups.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != groups.data() + groups.size()) {
    return false;
  }
  // Padding closes the data, so any later group is refused.
  ended_ = groups.back() == '=';
  decoded_ += length;
  sink_(std::string_view(buffer_.data(), length));
  return true;
}

bool Base64Decoder::feed(std::string_view text) {
  if (failed_) return false;
  // Tops up a carried group: after "abcde", "e" waits for three more characters.
  while (!text.empty() && !pending_.empty() && pending_.size() < 4) {
    pending_.push_back(text.front());
    text.remove_prefix(1);
  }
  if (pending_.size() == 4) {
    if (!decode(pending_)) return !(failed_ = true);
    pending_.clear();
  }
  while (text.size() >= 4) {
    const std::size_t take = std::min(text.size() / 4 * 4, kGroupChunk);
    if (!decode(text.substr(0, take))) return !(failed_ = true);
    text.remove_prefix(take);
  }
  pending_.append(text);
  return true;
}

bool Base64Decoder::finish() { return !failed_ && pending_.empty(); }

// Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
std::uint64_t base64Length(std::uint64_t bytes) { return (bytes + 2) / 3 * 4; }

void appendBase64(std::string& out, const std::function<std::size_t(char*, std::size_t)>& read) {
  constexpr std::size_t kBytes = kGroupChunk / 4 * 3;
  std::vector<char> bytes(kBytes);
  std::vector<char> text(sodium_base64_ENCODED_LEN(kBytes, sodium_base64_VARIANT_ORIGINAL));
  for (;;) {
    // Pieces are filled to whole groups so no padding lands in the middle.
    std::size_t filled = 0;
    while (filled < kBytes) {
      const std::size_t got = read(bytes.data() + filled, kBytes - filled);
      if (got == 0) break;
      filled += got;
    }
    if (filled == 0) return;
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), filled,
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoder also writes a terminating null, which this length leaves out.
    out.append(text.data(), base64Length(filled));
    if (filled < kBytes) return;
  }
}

}  // namespace tovani
