#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovani {

struct CreativeState {
  std::string kind;  // "小说" or "剧本"
  std::string brief;
  std::string bible;
  std::string outline;
  std::string continuity;
};

// A writing structure as stored: already checked, kept as JSON text.
struct StoredStructure {
  std::string kind;
  std::string structure;
};

// A writing project's creative state and structured plan, one of each per project.
// Saving either marks the project as just worked on.
class WritingStore {
 public:
  virtual ~WritingStore() = default;

  virtual std::optional<CreativeState> loadCreativeState(std::string_view projectId) = 0;
  virtual void saveCreativeState(std::string_view projectId, const CreativeState& state) = 0;
  virtual std::optional<StoredStructure> loadStructure(std::string_view projectId) = 0;
  virtual void saveStructure(std::string_view projectId, const StoredStructure& structure) = 0;
};

}  // namespace tovani
