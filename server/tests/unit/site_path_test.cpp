/*
 * Checks how a request path is turned into the name of a site file, along with the percent
 * decoding and UTF-8 repair helpers. The path lookup asks a callback whether a name exists, so a
 * set of names takes the place of a disk.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/percent_encoding.h"
#include "common/site_path.h"
#include "common/utf8.h"

namespace tovani {
namespace {

TEST(SitePathTest, LookupOrder) {
  const std::set<std::string> files = {"index.html", "director/index.html", "assets/app.js", "about.html",
                                       "a b.txt"};
  // Matches whole file names only: "assets" is not found even though "assets/app.js" is in the
  // set.
  auto exists = [&files](const std::string& name) { return files.count(name) > 0; };
  // A null expected value means no file is chosen. Unknown page paths fall back to the root
  // index.html, but missing names inside assets or models folders do not. The folder must match as
  // a whole segment, so /assetsmissing.js still falls back, and it is compared after decoding: %61
  // is "a", so /%61ssets counts as assets.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"", "index.html"},           {"/", "index.html"},
      {"/assets/app.js", "assets/app.js"},
      {"/about", "about.html"},     {"/director", "director/index.html"},
      {"/director/", "director/index.html"},
      {"/director/index.html", "director/index.html"},
      {"/a%20b.txt", "a b.txt"},    {"/missing/page", "index.html"},
      {"/assets", "index.html"},    {"/assetsmissing.js", "index.html"},
      // Built-file folders answer only what is there.
      {"/assets/missing.js", nullptr},
      {"/%61ssets/missing.js", nullptr},
      {"/director/assets/missing.js", nullptr},
      {"/director/models/missing.glb", nullptr},
      {"/director/nothing/", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lookupSitePath(c.path, exists), c.expected ? std::optional<std::string>(c.expected) : std::nullopt)
        << c.path;
  }
  // The fallback page must exist as well; with no files at all the result is empty, not
  // "index.html".
  EXPECT_EQ(lookupSitePath("/x", [](const std::string&) { return false; }), std::nullopt);
}

TEST(PercentEncodingTest, StrictAndLenientDecoding) {
  EXPECT_EQ(percentDecode("a%20b%2Fc"), "a b/c");
  // Plus becomes a space only when the second argument is true.
  EXPECT_EQ(percentDecode("a+b", true), "a b");
  EXPECT_EQ(percentDecode("a+b"), "a+b");
  for (const char* bad : {"%", "%2", "%zz", "ok%g1"}) EXPECT_EQ(percentDecode(bad), std::nullopt) << bad;
  // Valid escapes are decoded and malformed ones stay as written: %25 becomes a percent sign while
  // %zz and %4 pass through.
  EXPECT_EQ(decodePercentLeniently("100%25 of %zz and %4"), "100% of %zz and %4");
}

TEST(Utf8Test, RepairsInvalidSequences) {
  EXPECT_EQ(repairUtf8("漫剧"), "漫剧");
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xff escape. EF BF BD is U+FFFD, the replacement character.
  EXPECT_EQ(repairUtf8("a\xff" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(repairUtf8("\xe6\xbc"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // cut inside a character
  EXPECT_EQ(repairUtf8("\xc0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
  EXPECT_TRUE(isValidUtf8("漫剧 ok"));
  EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));  // surrogate
  // Two three-byte characters and two ASCII digits: 8 bytes, 4 characters.
  EXPECT_EQ(utf8Length("密码12"), 4u);
}

}  // namespace
}  // namespace tovani
