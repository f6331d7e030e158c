#include <gtest/gtest.h>

#include "chapters/chapter_title.h"

namespace tovani {
namespace {

TEST(ChapterTitleTest, NumbersAfterTheExistingChaptersAndSkipsTakenTitles) {
  struct Case {
    std::string type;
    std::vector<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {"小说", {}, "第1章"},
      {"小说", {"第1章", "第2章"}, "第3章"},
      {"剧本", {}, "第1场"},
      {"剧本", {"第1场"}, "第2场"},
      {"漫剧", {"序"}, "第2章"},
      // A chapter was deleted: two chapters left, but "第3章" is still in use.
      {"小说", {"第1章", "第3章"}, "第4章"},
      // Renamed chapters do not block the count.
      {"小说", {"开端", "发展"}, "第3章"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextChapterTitle(c.type, c.existing), c.expected) << c.type << " with " << c.existing.size();
  }
}

}  // namespace
}  // namespace tovani
