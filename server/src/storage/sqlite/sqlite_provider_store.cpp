#include "storage/sqlite/sqlite_provider_store.h"

#include <boost/json.hpp>

#include "util/clock.h"

namespace tovani {
namespace {

std::string listText(const std::vector<std::string>& models) {
  boost::json::array list;
  for (const auto& model : models) list.emplace_back(model);
  return boost::json::serialize(list);
}

std::vector<std::string> listFrom(const std::string& text) {
  std::vector<std::string> models;
  boost::system::error_code ec;
  const auto parsed = boost::json::parse(text, ec);
  if (ec || !parsed.is_array()) return models;
  for (const auto& item : parsed.get_array()) {
    if (item.is_string()) models.emplace_back(item.get_string());
  }
  return models;
}

}  // namespace

std::optional<ProviderSettings> SqliteProviderStore::findProviderSettings(std::string_view userId) {
  auto db = pool_.acquire();
  auto row = db->prepare(
      "SELECT chat_model, image_model, video_model, chat_models, image_models, video_models, sealed_api_key "
      "FROM provider_settings WHERE user_id = ?");
  if (!row.bind(1, userId).step()) return std::nullopt;
  ProviderSettings settings;
  settings.models = {row.text(0), row.text(1), row.text(2), listFrom(row.text(3)), listFrom(row.text(4)),
                     listFrom(row.text(5))};
  if (!row.isNull(6)) settings.sealedApiKey = row.text(6);
  return settings;
}

void SqliteProviderStore::saveProviderSettings(std::string_view userId, const ProviderModels& models,
                                               const std::optional<std::string>& sealedApiKey) {
  auto db = pool_.acquire();
  auto statement = db->prepare(
      "INSERT INTO provider_settings (user_id, chat_model, image_model, video_model, chat_models, image_models, "
      "video_models, sealed_api_key, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT(user_id) DO UPDATE SET chat_model = excluded.chat_model, image_model = excluded.image_model, "
      "video_model = excluded.video_model, chat_models = excluded.chat_models, "
      "image_models = excluded.image_models, video_models = excluded.video_models, "
      "sealed_api_key = COALESCE(excluded.sealed_api_key, provider_settings.sealed_api_key), "
      "updated_at = excluded.updated_at");
  statement.bind(1, userId)
      .bind(2, models.chatModel)
      .bind(3, models.imageModel)
      .bind(4, models.videoModel)
      .bind(5, listText(models.chatModels))
      .bind(6, listText(models.imageModels))
      .bind(7, listText(models.videoModels));
  if (sealedApiKey) {
    statement.bindBlob(8, *sealedApiKey);
  } else {
    statement.bindNull(8);
  }
  statement.bind(9, nowIso8601()).run();
}

}  // namespace tovani
