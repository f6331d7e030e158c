/*
 * Translates between bytes and base64 text. For decoding, feed() cuts incoming text into whole
 * groups of four, decode() turns them into bytes in a reused buffer and hands that to the sink,
 * and finish() has to be asked at the end because a leftover partial group does not make feed()
 * fail. Encoding packs three bytes into four characters, from one block or from a reader drained
 * piece by piece. decodeBase64 runs the streaming decoder after dropping spaces and line breaks.
 */
#include "common/base64.h"

#include <array>
#include <vector>

namespace tovani {
namespace {

constexpr std::size_t kGroupChunk = 64 * 1024;  // characters, a multiple of 4
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xff;

// Media are neither secret nor keys, so a plain table lookup is fine here
// (libsodium's constant-time codec is about ten times slower on large files).
constexpr std::array<std::uint8_t, 256> kValues = [] {
  std::array<std::uint8_t, 256> values{};
  // '=' stays invalid too, so padding anywhere but the end of the last group fails the table
  // lookup.
  values.fill(kInvalid);
  for (std::uint8_t i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}();

// Decodes whole groups of four characters; only the last group may end in padding.
bool decodeGroups(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    const auto c = [&](std::size_t i) { return kValues[static_cast<unsigned char>(text[at + i])]; };
    const std::uint8_t a = c(0), b = c(1);
    if (a == kInvalid || b == kInvalid) return false;
    out.push_back(static_cast<char>(a << 2 | b >> 4));
    if (last && text[at + 2] == '=') {
      // Two characters carry 12 bits for one byte, so the four spare bits must be zero: "QQ=="
      // gives 'A', while "QR==" is refused. With one '=' the same holds for two spare bits.
      return text[at + 3] == '=' && (b & 0x0f) == 0;
    }
    const std::uint8_t d2 = c(2);
    if (d2 == kInvalid) return false;
    out.push_back(static_cast<char>((b & 0x0f) << 4 | d2 >> 2));
    if (last && text[at + 3] == '=') return (d2 & 0x03) == 0;
    const std::uint8_t d3 = c(3);
    if (d3 == kInvalid) return false;
    out.push_back(static_cast<char>((d2 & 0x03) << 6 | d3));
  }
  return true;
}

void encodeGroups(const unsigned char* bytes, std::size_t size, std::string& out) {
  std::size_t at = 0;
  for (; at + 3 <= size; at += 3) {
    const unsigned value = bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
    out.push_back(kAlphabet[value >> 18]);
    out.push_back(kAlphabet[value >> 12 & 63]);
    out.push_back(kAlphabet[value >> 6 & 63]);
    out.push_back(kAlphabet[value & 63]);
  }
  if (at < size) {
    // One or two bytes remain, and missing ones count as zero bits: 'A' (0x41) gives the values 16
    // and 16, so "QQ==".
    const unsigned value = bytes[at] << 16 | (at + 1 < size ? bytes[at + 1] << 8 : 0);
    out.push_back(kAlphabet[value >> 18]);
    out.push_back(kAlphabet[value >> 12 & 63]);
    out.push_back(at + 1 < size ? kAlphabet[value >> 6 & 63] : '=');
    out.push_back('=');
  }
}

}  // namespace

bool Base64Decoder::decode(std::string_view groups) {
  if (groups.empty()) return true;
  if (ended_ || !decodeGroups(groups, buffer_)) return false;
  ended_ = groups.back() == '=';
  decoded_ += buffer_.size();
  // The view points into buffer_, which the next decode overwrites, so the sink must use or copy
  // it before returning.
  sink_(buffer_);
  return true;
}

bool Base64Decoder::feed(std::string_view text) {
  if (failed_) return false;
  // Completes a carried group first: with "QU" pending, feeding "JDRA" takes "JD" and later leaves
  // "RA" pending.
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
    // When a later chunk fails, the bytes of earlier ones have already reached the sink.
    if (!decode(text.substr(0, take))) return !(failed_ = true);
    text.remove_prefix(take);
  }
  pending_.append(text);
  return true;
}

bool Base64Decoder::finish() { return !failed_ && pending_.empty(); }

std::uint64_t base64Length(std::uint64_t bytes) { return (bytes + 2) / 3 * 4; }

void appendBase64(std::string& out, const std::function<std::size_t(char*, std::size_t)>& read) {
  // 49152 bytes, a multiple of three, so a full piece encodes to exactly 65536 characters without
  // padding.
  constexpr std::size_t kBytes = kGroupChunk / 4 * 3;
  std::vector<char> bytes(kBytes);
  for (;;) {
    // Pieces are filled to whole groups so no padding lands in the middle.
    std::size_t filled = 0;
    while (filled < kBytes) {
      const std::size_t got = read(bytes.data() + filled, kBytes - filled);
      if (got == 0) break;
      filled += got;
    }
    if (filled == 0) return;
    encodeGroups(reinterpret_cast<const unsigned char*>(bytes.data()), filled, out);
    if (filled < kBytes) return;
  }
}

std::string encodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve(base64Length(bytes.size()));
  encodeGroups(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
  return out;
}

std::optional<std::string> decodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n') compact.push_back(c);
  }
  std::string bytes;
  Base64Decoder decoder([&bytes](std::string_view piece) { bytes.append(piece); });
  if (!decoder.feed(compact) || !decoder.finish()) return std::nullopt;
  return bytes;
}

}  // namespace tovani
