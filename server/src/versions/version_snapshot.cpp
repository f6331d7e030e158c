#include "versions/version_snapshot.h"

#include "chapters/chapter_json.h"
#include "writing/writing_json.h"

namespace tovani {

boost::json::object snapshotJson(const WritingContent& content) {
  boost::json::array chapters;
  for (const auto& chapter : content.chapters) chapters.push_back(chapterJson(chapter));
  boost::json::value state = nullptr;
  if (content.creativeState) {
    auto json = creativeStateJson("", *content.creativeState);
    json.erase("projectId");
    state = std::move(json);
  }
  boost::json::value structure = nullptr;
  if (content.structure) {
    structure = boost::json::object{{"kind", content.structure->kind}, {"structure", structureJson(*content.structure)}};
  }
  return {{"chapters", std::move(chapters)}, {"creativeState", std::move(state)}, {"writingStructure", std::move(structure)}};
}

}  // namespace tovani
