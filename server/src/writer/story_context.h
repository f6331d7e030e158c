#pragma once

#include <boost/json.hpp>
#include <string>

#include "projects/project_types.h"
#include "storage/writing_store.h"

namespace tovani {

// What the writer knows of a project when it asks the model for text.
struct StoryContext {
  std::string projectName;
  std::string kind;  // "小说" or "剧本"
  CreativeState state;
  boost::json::object structure;  // the stored WritingStructure (may be empty)

  bool isScript() const { return kind == kScriptProject; }
};

}  // namespace tovani
