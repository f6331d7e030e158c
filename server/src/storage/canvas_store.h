#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

// One canvas document per project, kept as the exact text the page sent.
class CanvasStore {
 public:
  virtual ~CanvasStore() = default;

  virtual std::optional<std::string> loadCanvas(std::string_view projectId) = 0;
  // Replaces the document and marks the project as just worked on.
  virtual void saveCanvas(std::string_view projectId, std::string_view document) = 0;
};

}  // namespace tovani
