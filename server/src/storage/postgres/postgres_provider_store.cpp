/*
 * Reads and writes the single provider_settings row a user can have. Model lists are stored as
 * text: modelListText builds it on saving and modelListFrom parses it on reading, so the two have
 * to agree on the form. The sealed key travels as raw bytes and may be absent: a NULL column reads
 * as no key, while saving without a key leaves the stored one in place.
 */
#include "storage/model_list_text.h"
#include "storage/postgres/postgres_stores.h"
#include "util/clock.h"

namespace tovani {

std::optional<ProviderSettings> PostgresProviderStore::findProviderSettings(std::string_view userId) {
  auto db = pool_.acquire();
  return postgres::firstRow(
      db->exec("SELECT chat_model, image_model, video_model, chat_models, image_models, video_models, "
               "sealed_api_key FROM provider_settings WHERE user_id = $1",
               {userId}),
      [](const postgres::Row& row) {
        ProviderSettings settings;
        // The indexes follow the column order of the SELECT above; inserting a column there shifts
        // them.
        settings.models = {row.text(0), row.text(1), row.text(2), modelListFrom(row.text(3)),
                           modelListFrom(row.text(4)), modelListFrom(row.text(5))};
        if (!row.isNull(6)) settings.sealedApiKey = row.bytes(6);
        return settings;
      });
}

void PostgresProviderStore::saveProviderSettings(std::string_view userId, const ProviderModels& models,
                                                 const std::optional<std::string>& sealedApiKey) {
  auto db = pool_.acquire();
  // One statement covers first save and later change. With $8 NULL, COALESCE falls back to the key
  // already in the row; a given key replaces it, so this call cannot clear one.
  db->exec(
      "INSERT INTO provider_settings (user_id, chat_model, image_model, video_model, chat_models, image_models, "
      "video_models, sealed_api_key, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
      "ON CONFLICT (user_id) DO UPDATE SET chat_model = excluded.chat_model, image_model = excluded.image_model, "
      "video_model = excluded.video_model, chat_models = excluded.chat_models, "
      "image_models = excluded.image_models, video_models = excluded.video_models, "
      "sealed_api_key = COALESCE(excluded.sealed_api_key, provider_settings.sealed_api_key), "
      "updated_at = excluded.updated_at",
      {userId, models.chatModel, models.imageModel, models.videoModel, modelListText(models.chatModels),
       modelListText(models.imageModels), modelListText(models.videoModels),
       sealedApiKey ? postgres::Value::bytes(*sealedApiKey) : postgres::Value(std::nullopt), nowIso8601()});
}

}  // namespace tovani
