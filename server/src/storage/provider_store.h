#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

// The models a user chose; each list starts with its main model.
struct ProviderModels {
  std::string chatModel;
  std::string imageModel;
  std::string videoModel;
  std::vector<std::string> chatModels;
  std::vector<std::string> imageModels;
  std::vector<std::string> videoModels;
};

struct ProviderSettings {
  ProviderModels models;
  std::optional<std::string> sealedApiKey;  // encrypted; never the key itself
};

// Per-user provider settings.
class ProviderStore {
 public:
  virtual ~ProviderStore() = default;

  virtual std::optional<ProviderSettings> findProviderSettings(std::string_view userId) = 0;
  // A missing sealed key keeps the one already stored.
  virtual void saveProviderSettings(std::string_view userId, const ProviderModels& models,
                                    const std::optional<std::string>& sealedApiKey) = 0;
};

}  // namespace tovani
