/*
 * Declares the SQLite store for provider settings. It works through a connection pool that it
 * borrows and that must outlive it.
 */
#pragma once

#include "storage/provider_store.h"
#include "storage/sqlite/connection.h"

namespace tovani {

class SqliteProviderStore : public ProviderStore {
 public:
  explicit SqliteProviderStore(sqlite::ConnectionPool& pool) : pool_(pool) {}

  // Gives nullopt when the user has no settings row yet.
  std::optional<ProviderSettings> findProviderSettings(std::string_view userId) override;
  void saveProviderSettings(std::string_view userId, const ProviderModels& models,
                            const std::optional<std::string>& sealedApiKey) override;

 private:
  sqlite::ConnectionPool& pool_;
};

}  // namespace tovani
