// The media-type table and base64 codec that the host and the service share.
#include <gtest/gtest.h>

#include "common/base64.h"
#include "common/media_types.h"
#include "http/mime.h"

namespace tovani {
namespace {

TEST(MediaTypeTable, NamesAndStoredMediaAgree) {
  struct Case {
    const char* name;
    const char* served;  // what the service sends for a file of that name
  };
  const Case cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/app-1a2b.JS", "text/javascript; charset=utf-8"},
      {"models/ue-mannequin-retopology.glb", "model/gltf-binary"},
      {"a.json", "application/json"},
      {"picture.PNG", "image/png"},
      {"clip.mov", "video/quicktime"},
      {"logo.svg", "image/svg+xml"},
      {"dir.v2/README", "application/octet-stream"},
      {"archive.tar.gz", "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(mediaTypeFor(c.name), c.served) << c.name;

  // An upload is stored under an extension that is served back with its own type.
  for (const char* type : {"image/png", "image/jpeg", "image/webp", "video/mp4", "video/webm", "audio/mpeg", "audio/mp4"}) {
    const auto extension = mediaFileExtension(type);
    ASSERT_TRUE(extension) << type;
    EXPECT_EQ(mediaTypeOfName("file" + std::string(*extension)), type) << type;
  }
  EXPECT_EQ(mediaFileExtension("image/jpg"), ".jpg");
  EXPECT_EQ(mediaFileExtension("audio/x-wav"), ".wav");
  // Never stored as something a browser would run as a page.
  for (const char* type : {"image/svg+xml", "text/html", "text/javascript", "application/json", "application/x-evil"}) {
    EXPECT_EQ(mediaFileExtension(type), std::nullopt) << type;
  }
}

TEST(Base64Text, EncodesAndDecodesWholeTexts) {
  const std::pair<std::string, std::string> pairs[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"测试", "5rWL6K+V"}};
  for (const auto& [bytes, text] : pairs) {
    EXPECT_EQ(encodeBase64(bytes), text);
    EXPECT_EQ(decodeBase64(text), bytes);
  }
  EXPECT_EQ(decodeBase64("YWJj\r\nZGVm Zw=="), "abcdefg") << "wrapped provider payloads";
  for (const char* bad : {"YWJ", "YW@j", "YQ==YQ=="}) EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tovani
