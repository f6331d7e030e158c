#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// The one base64 codec (standard alphabet, with padding) of the service and
// the host.

// Decodes base64 that arrives in pieces of any size and hands the bytes on in
// pieces, so a large file never has to sit in memory decoded in one block.
class Base64Decoder {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  explicit Base64Decoder(Sink sink) : sink_(std::move(sink)) {}

  // Returns false once the input is not base64; later calls keep failing.
  bool feed(std::string_view text);
  // Returns false when the input ended in the middle of a group.
  bool finish();
  std::uint64_t decodedBytes() const { return decoded_; }

 private:
  bool decode(std::string_view groups);

  Sink sink_;
  std::string pending_;  // fewer than four characters carried to the next piece
  std::string buffer_;
  std::uint64_t decoded_ = 0;
  bool failed_ = false;
  bool ended_ = false;  // padding seen: nothing may follow
};

// Base64 of bytes read piece by piece: calls read(buffer) until it returns 0
// and appends the text to out.
void appendBase64(std::string& out, const std::function<std::size_t(char* buffer, std::size_t size)>& read);
std::uint64_t base64Length(std::uint64_t bytes);

std::string encodeBase64(std::string_view bytes);
// Whole-text decoding; spaces and line breaks (some providers wrap long
// payloads) are skipped. nullopt when the rest is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace tovani
