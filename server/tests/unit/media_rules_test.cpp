/*
 * Covers the rules media passes through on its way in, in storage and on its way out: taking data
 * URLs apart, decoding and encoding Base64 in pieces, naming generated assets, answering byte
 * ranges and mapping request paths to file names. Later groups check the renaming of media links
 * inside project text and the reading of upload bodies. Most tests are tables in which an empty
 * optional means that the input must be refused. Paths and ranges come straight from a request, so
 * their tables hold many malformed forms.
 */
#include <gtest/gtest.h>

#include "assets/asset_name.h"
#include "common/base64.h"
#include "assets/data_url.h"
#include "assets/media_kind.h"
#include "media/byte_range.h"
#include "media/media_name.h"

namespace tovani {
namespace {

TEST(DataUrlTest, TakesApartBase64DataUrlsOnly) {
  struct Case {
    std::string text;
    std::optional<std::string> mediaType;
    std::string payload;
  };
  // Scheme, type and the base64 marker match in either case, and the type comes back in lower
  // case. Parameters such as codecs are dropped, and an empty payload is still a valid data URL.
  const Case cases[] = {
      {"data:image/png;base64,iVBO", "image/png", "iVBO"},
      {"DATA:Image/JPEG;BASE64,/9j/", "image/jpeg", "/9j/"},
      {"data:video/mp4;codecs=avc1;base64,AAAA", "video/mp4", "AAAA"},
      {"data:image/svg+xml;base64,", "image/svg+xml", ""},
      {"data:image/png,rawtext", std::nullopt, ""},
      {"data:;base64,AAAA", std::nullopt, ""},
      {"data:image;base64,AAAA", std::nullopt, ""},
      {"data:image/p g;base64,AAAA", std::nullopt, ""},
      {"data:image/png;base64", std::nullopt, ""},
      {"http://x/a.png", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parseDataUrl(c.text);
    ASSERT_EQ(parsed.has_value(), c.mediaType.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->mediaType, *c.mediaType) << c.text;
      EXPECT_EQ(parsed->base64, c.payload) << c.text;
    }
  }
}

// Feeds text to the decoder in chunks of the given size and collects the output, or returns
// nullopt once feed or finish refuses. piece must be above zero, or the loop would not advance.
std::optional<std::string> decodeInPieces(std::string_view text, std::size_t piece) {
  std::string out;
  Base64Decoder decoder([&out](std::string_view bytes) { out.append(bytes); });
  for (std::size_t at = 0; at < text.size(); at += piece) {
    if (!decoder.feed(text.substr(at, piece))) return std::nullopt;
  }
  // Only finish can notice a cut-off group: "YWJ" is a proper beginning of "YWJj", so feed has no
  // reason to refuse it.
  if (!decoder.finish()) return std::nullopt;
  return out;
}

TEST(Base64StreamTest, DecodesWhateverThePieceSizeAndRefusesBrokenInput) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  // Four characters carry three bytes. In "YQ==" the Q is 010000: two bits complete the "a" and
  // the other four must be zero. The R in "YR==" is 010001, so a stray bit is left and the text is
  // refused.
  const Case cases[] = {
      {"", ""},
      {"YQ==", "a"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      {"5rWL6K+V", "测试"},
      {"YWJjZGVmZ2g=", "abcdefgh"},
      {"YWJ", std::nullopt},         // cut off in the middle of a group
      {"YR==", std::nullopt},        // stray bits behind the padding
      {"YQ==YQ==", std::nullopt},    // padding in the middle
      {"YW@j", std::nullopt},
      {"YWJj\nZGVm", std::nullopt},  // line breaks are not part of a data URL
  };
  for (const auto& c : cases) {
    // Sizes 1, 3 and 5 split the groups of four between calls, so the decoder must carry a partial
    // group over; 64 takes each text here in one call.
    for (std::size_t piece : {1, 3, 5, 64}) {
      EXPECT_EQ(decodeInPieces(c.text, piece), c.bytes) << c.text << " in pieces of " << piece;
    }
  }
}

TEST(Base64StreamTest, EncodingRoundTripsThroughTheDecoder) {
  std::string bytes;
  // 7 and 256 share no factor, so the sequence runs through all 256 byte values before it repeats.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  std::size_t offset = 0;
  std::string text;
  // The source hands out at most 1000 bytes per call however large the buffer, and 0 at the end.
  // 1000 is not a multiple of three, so the encoder must carry leftover bytes between reads
  // instead of padding in the middle.
  appendBase64(text, [&](char* buffer, std::size_t size) {
    const std::size_t count = std::min<std::size_t>(size, std::min<std::size_t>(1000, bytes.size() - offset));
    std::copy_n(bytes.data() + offset, count, buffer);
    offset += count;
    return count;
  });
  EXPECT_EQ(text.size(), base64Length(bytes.size()));
  // 4093 leaves a remainder of 1 when divided by 4, so the cuts fall at shifting places within the
  // groups.
  EXPECT_EQ(decodeInPieces(text, 4093), bytes);
}

TEST(MediaKindTest, OnlyImagesVideosAndAudioAreMedia) {
  for (const char* media : {"image/png", "video/webm", "audio/mpeg", "image/svg+xml"}) {
    EXPECT_TRUE(isMediaType(media)) << media;
  }
  // "imagex/png" shows that the part before the slash must match as a whole, and "image/" that a
  // subtype is required.
  for (const char* other : {"imagex/png", "text/html", "application/pdf", "image/", "image", "", "/png"}) {
    EXPECT_FALSE(isMediaType(other)) << other;
  }
  EXPECT_EQ(extensionFor("image/jpeg"), ".jpg");
  EXPECT_EQ(extensionFor("video/mp4"), ".mp4");
  // SVG counts as media above, yet its file gets the generic extension.
  EXPECT_EQ(extensionFor("image/svg+xml"), ".bin");
}

TEST(GeneratedAssetNameTest, KeepsWholeCharactersOfThePrompt) {
  const std::string twentyChinese = "一二三四五六七八九十一二三四五六七八九十";  // 60 bytes, the limit
  const std::string fifteenSmiles = "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀";  // 4 bytes each, 60 in all
  struct Case {
    const char* kind;
    std::string prompt;
    std::string name;
  };
  // The 60-byte limit applies to the trimmed prompt, not to the label before it. "x" plus twenty
  // 3-byte characters is 61 bytes, so the last character goes entirely and 1 + 19 * 3 = 58 bytes
  // remain. "xy" plus fifteen smiles is 62 and keeps fourteen, again 58 bytes.
  const Case cases[] = {
      {"image", "雨夜的城市", "AI 图片 · 雨夜的城市"},
      {"video", "  雨夜的城市\n", "AI 视频 · 雨夜的城市"},
      {"image", "a rainy city", "AI 图片 · a rainy city"},
      {"image", twentyChinese, "AI 图片 · " + twentyChinese},
      {"image", twentyChinese + "多", "AI 图片 · " + twentyChinese},
      {"image", "x" + twentyChinese, "AI 图片 · x一二三四五六七八九十一二三四五六七八九"},
      {"image", fifteenSmiles + "😀", "AI 图片 · " + fifteenSmiles},
      {"image", "xy" + fifteenSmiles, "AI 图片 · xy😀😀😀😀😀😀😀😀😀😀😀😀😀😀"},
      {"image", std::string(61, 'a'), "AI 图片 · " + std::string(60, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(generatedAssetName(c.kind, c.prompt), c.name) << c.prompt;
}

TEST(ByteRangeTest, ReadsOneRangeAgainstTheFileSize) {
  struct Case {
    std::optional<std::string> header;
    std::uint64_t size;
    RangeOutcome outcome;
    std::uint64_t first;
    std::uint64_t length;
  };
  using enum RangeOutcome;
  // Whole means the header is ignored, as for malformed text, several ranges or another unit. An
  // end past the file is clamped: 90-500 of 100 bytes gives 90 to 99, length 10. A suffix counts
  // from the end, so -10 starts at 90. A start at or past the size is Unsatisfiable, and so is an
  // empty suffix.
  const Case cases[] = {
      {std::nullopt, 100, Whole, 0, 0},
      {"bytes=0-9", 100, Partial, 0, 10},
      {"bytes=10-", 100, Partial, 10, 90},
      {"bytes=-10", 100, Partial, 90, 10},
      {"bytes=-500", 100, Partial, 0, 100},
      {"bytes=90-500", 100, Partial, 90, 10},
      {"Bytes= 5-5 ", 100, Partial, 5, 1},
      {"bytes=99-99", 100, Partial, 99, 1},
      {"bytes=100-", 100, Unsatisfiable, 0, 0},
      {"bytes=200-300", 100, Unsatisfiable, 0, 0},
      {"bytes=-0", 100, Unsatisfiable, 0, 0},
      {"bytes=9-3", 100, Whole, 0, 0},
      {"bytes=0-1,5-6", 100, Whole, 0, 0},
      {"items=0-1", 100, Whole, 0, 0},
      {"bytes=a-b", 100, Whole, 0, 0},
      {"bytes=-", 100, Whole, 0, 0},
      {"bytes=1-2-3", 100, Whole, 0, 0},
  };
  for (const auto& c : cases) {
    const auto answer = readRange(c.header ? std::optional<std::string_view>(*c.header) : std::nullopt, c.size);
    const std::string label = c.header.value_or("(none)");
    EXPECT_EQ(answer.outcome, c.outcome) << label;
    // The range is compared only for Partial, so the zeros in the other rows are placeholders.
    if (c.outcome == Partial) {
      EXPECT_EQ(answer.range.first, c.first) << label;
      EXPECT_EQ(answer.range.length, c.length) << label;
    }
  }
}

TEST(MediaNameTest, OnlyPlainNamesInsideTheFolderPass) {
  struct Case {
    std::string path;
    std::optional<std::string> name;
  };
  // Escapes are decoded before the name is judged: "%61bc.png" becomes a valid "abc.png", while
  // "%2e%2e" and "%2f" are refused just like the plain dots and slash. Two dots in a row are
  // refused even inside a name, as in "a..b".
  const Case cases[] = {
      {"/media/0123abcd.png", "0123abcd.png"},
      {"/media/a_b-c.thumb.jpg", "a_b-c.thumb.jpg"},
      {"/media/%61bc.png", "abc.png"},
      {"/media/../tovani.db", std::nullopt},
      {"/media/%2e%2e/tovani.db", std::nullopt},
      {"/media/%2E%2E%2Ftovani.db", std::nullopt},
      {"/media/..%2ftovani.db", std::nullopt},
      {"/media/..", std::nullopt},
      {"/media/a/../../b", std::nullopt},
      {"/media//etc/passwd", std::nullopt},
      {"/media/%2fetc%2fpasswd", std::nullopt},
      {"/media/..%5c..%5cwin.ini", std::nullopt},
      {"/media/.hidden", std::nullopt},
      {"/media/a..b", std::nullopt},
      {"/media/a%00.png", std::nullopt},
      {"/media/%zz", std::nullopt},
      {"/media/", std::nullopt},
      {"/other/a.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(mediaFileName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace tovani

#include "projects/media_rewrite.h"

namespace tovani {
namespace {

TEST(MediaRewriteTest, ReplacesKnownNamesWhateverTheOrigin) {
  const std::map<std::string, std::string> names = {{"aaa.png", "bbb.png"}, {"ccc.mp4", "ddd.mp4"}};
  struct Case {
    std::string text;
    std::string expected;
  };
  // A name is replaced only when it matches in full, so "aaa.png.old" stays although it begins
  // with a known name. Unknown names stay too, and the scan goes on after a replacement, as the
  // doubled path shows.
  const Case cases[] = {
      {R"({"url":"/media/aaa.png"})", R"({"url":"/media/bbb.png"})"},
      {R"({"url":"http://127.0.0.1:3210/media/aaa.png","v":"/media/ccc.mp4"})",
       R"({"url":"http://127.0.0.1:3210/media/bbb.png","v":"/media/ddd.mp4"})"},
      {R"({"url":"/media/aaa.png.old"})", R"({"url":"/media/aaa.png.old"})"},
      {R"({"url":"/media/unknown.png","x":"/media/"})", R"({"url":"/media/unknown.png","x":"/media/"})"},
      {"/media/aaa.png/media/aaa.png", "/media/bbb.png/media/bbb.png"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rewriteMediaNames(c.text, names), c.expected) << c.text;
  EXPECT_EQ(mediaNameOf("http://x/media/abc.png"), "abc.png");
  // A query string or another folder yields an empty name, not a shortened one.
  EXPECT_EQ(mediaNameOf("/media/abc.png?x=1"), "");
  EXPECT_EQ(mediaNameOf("/assets/abc.png"), "");
}

}  // namespace
}  // namespace tovani

#include "assets/upload_body.h"
#include "util/api_error.h"

namespace tovani {
namespace {

TEST(UploadBodyTest, ReadsTopLevelTextsAndLeavesLargeValuesInPlace) {
  const std::string body =
      R"({"kind":"image","name":"\u96e8\u591c.png","size":12,"meta":{"kind":"video"},"dataUrl":"data:image/png;base64,AAAA"})";
  // body has to outlive upload: the views that text() returns can point into it, as the address
  // check below proves.
  const UploadBody upload(body);
  // The "kind" nested in "meta" must not replace the top-level one.
  EXPECT_EQ(upload.text("kind"), "image");
  EXPECT_EQ(upload.text("name"), "雨夜.png");
  EXPECT_EQ(upload.text("size"), std::nullopt);
  EXPECT_EQ(upload.text("missing"), std::nullopt);
  const auto dataUrl = upload.text("dataUrl");
  ASSERT_TRUE(dataUrl);
  EXPECT_EQ(*dataUrl, "data:image/png;base64,AAAA");
  EXPECT_TRUE(dataUrl->data() > body.data() && dataUrl->data() < body.data() + body.size()) << "copied";

  // With a repeated key the later value counts; here it is a number, so there is no text to
  // return.
  EXPECT_EQ(UploadBody(R"({"kind":"image","kind":3})").text("kind"), std::nullopt);
  for (const char* bad : {"[]", "\"text\"", "{", R"({"a":1} x)", ""}) {
    EXPECT_THROW(UploadBody{bad}, ApiError) << bad;
  }
}

}  // namespace
}  // namespace tovani
