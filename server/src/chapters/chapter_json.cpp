/*
 * Lays out a chapter as the JSON object that the chapter routes answer with, alone or in a list.
 */
#include "chapters/chapter_json.h"

namespace tovani {

boost::json::object chapterJson(const Chapter& chapter) {
  return {{"id", chapter.id},
          {"projectId", chapter.projectId},
          {"title", chapter.title},
          {"content", chapter.content},
          {"sortOrder", chapter.sortOrder},
          {"createdAt", chapter.createdAt},
          {"updatedAt", chapter.updatedAt}};
}

}  // namespace tovani
