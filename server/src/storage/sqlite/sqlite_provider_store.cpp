/*
 * Keeps one row of provider settings per user: the chosen models, the lists of models and a sealed
 * API key. Saving is a single upsert, and the model lists are turned into text on the way in and
 * parsed again on the way out.
 */
#include "storage/sqlite/sqlite_provider_store.h"

#include "storage/model_list_text.h"
#include "util/clock.h"

namespace tovani {

std::optional<ProviderSettings> SqliteProviderStore::findProviderSettings(std::string_view userId) {
  auto db = pool_.acquire();
  auto row = db->prepare(
      "SELECT chat_model, image_model, video_model, chat_models, image_models, video_models, sealed_api_key "
      "FROM provider_settings WHERE user_id = ?");
  if (!row.bind(1, userId).step()) return std::nullopt;
  ProviderSettings settings;
  // The positions follow the SELECT list: 0 to 2 are the single models, 3 to 5 the lists stored as
  // text.
  settings.models = {row.text(0), row.text(1), row.text(2), modelListFrom(row.text(3)), modelListFrom(row.text(4)),
                     modelListFrom(row.text(5))};
  // A NULL column leaves sealedApiKey unset, so callers can tell that no key is stored.
  if (!row.isNull(6)) settings.sealedApiKey = row.text(6);
  return settings;
}

// Inserts or overwrites the user's row. The models are replaced, but COALESCE keeps the stored key
// when none is passed: saving with key K and then with nullopt leaves K in place, so this method
// cannot clear a key.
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
      .bind(5, modelListText(models.chatModels))
      .bind(6, modelListText(models.imageModels))
      .bind(7, modelListText(models.videoModels));
  if (sealedApiKey) {
    statement.bindBlob(8, *sealedApiKey);
  } else {
    statement.bindNull(8);
  }
  statement.bind(9, nowIso8601()).run();
}

}  // namespace tovani
