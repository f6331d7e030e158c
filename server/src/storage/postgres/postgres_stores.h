/*
 * Declares the PostgreSQL implementations of the store interfaces, one class for each kind of
 * record. The classes hold a reference to a shared pool and, apart from the session limits, no
 * state of their own, so whatever calls share lives in the database and several instances can work
 * side by side. The pool must outlive the stores. Reads that take an owner id use it as a filter,
 * and the writing and task stores rely on row locks and leases rather than on locks in memory.
 */
#pragma once

#include "storage/postgres/connection.h"
#include "storage/store.h"

namespace tovani {

// The PostgreSQL side of every store. Each call takes a connection from the
// pool for its own duration only, so none holds two at once.

class PostgresAccountStore : public AccountStore {
 public:
  PostgresAccountStore(postgres::ConnectionPool& pool, SessionLimits limits) : pool_(pool), limits_(limits) {}
  std::optional<User> createUser(const NewUser& user) override;
  std::optional<User> findUserByEmailKey(std::string_view emailKey) override;
  void changePassword(std::string_view userId, std::string_view passwordHash,
                      std::string_view keepTokenHash) override;
  void createSession(std::string_view tokenHash, std::string_view userId) override;
  std::optional<User> findSessionUser(std::string_view tokenHash) override;
  void deleteSession(std::string_view tokenHash) override;

 private:
  postgres::ConnectionPool& pool_;
  const SessionLimits limits_;
};

class PostgresLoginAttemptStore : public LoginAttemptStore {
 public:
  explicit PostgresLoginAttemptStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  void change(const std::vector<std::string>& keys, std::int64_t now,
              const std::function<void(std::vector<ThrottleRecord>&)>& change) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresProjectStore : public ProjectStore {
 public:
  explicit PostgresProjectStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  std::vector<Project> listProjects(std::string_view ownerId) override;
  Project createProject(std::string_view ownerId, const NewProject& project) override;
  std::optional<Project> findProject(std::string_view ownerId, std::string_view projectId) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresCanvasStore : public CanvasStore {
 public:
  explicit PostgresCanvasStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  std::optional<std::string> loadCanvas(std::string_view projectId) override;
  void saveCanvas(std::string_view projectId, std::string_view document) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresChapterStore : public ChapterStore {
 public:
  explicit PostgresChapterStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  std::vector<Chapter> listChapters(std::string_view projectId) override;
  // titleFor gets the titles of the project's present chapters while the project is locked, so it
  // can pick one that fits them. It runs inside the transaction and should be quick.
  Chapter createChapter(std::string_view projectId, const ChapterTitleRule& titleFor) override;
  // Another owner's chapter gives the same empty result as an unknown id.
  std::optional<Chapter> findChapter(std::string_view ownerId, std::string_view chapterId) override;
  std::optional<Chapter> updateChapter(std::string_view ownerId, std::string_view chapterId,
                                       const ChapterChanges& changes) override;
  // False when the chapter does not exist or belongs to another owner; nothing is changed then.
  bool deleteChapter(std::string_view ownerId, std::string_view chapterId) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresWritingStore : public WritingStore {
 public:
  explicit PostgresWritingStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  std::optional<CreativeState> loadCreativeState(std::string_view projectId) override;
  std::optional<StoredStructure> loadStructure(std::string_view projectId) override;
  void saveStructure(std::string_view projectId, const StoredStructure& structure) override;
  // Runs change in one transaction with the project locked. The callback must work through the
  // WritingUnit it is given: a call to a store from inside it would need a second connection and
  // would not see the unit's uncommitted writes. If it throws, nothing is committed.
  void changeWriting(std::string_view projectId, const std::function<void(WritingUnit&)>& change) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresVersionStore : public VersionStore {
 public:
  explicit PostgresVersionStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  WritingContent readWritingContent(std::string_view projectId) override;
  void addVersion(const Version& version) override;
  std::vector<Version> listVersions(std::string_view projectId) override;
  std::optional<Version> findVersion(std::string_view projectId, std::string_view versionId) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresAssetStore : public AssetStore {
 public:
  explicit PostgresAssetStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  void addAsset(const Asset& asset) override;
  std::vector<Asset> listAssets(std::string_view projectId) override;
  std::optional<Asset> findAsset(std::string_view ownerId, std::string_view assetId) override;
  void setThumbnail(std::string_view assetId, std::string_view fileName) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresArchiveStore : public ArchiveStore {
 public:
  explicit PostgresArchiveStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  ProjectArchive readArchive(std::string_view projectId) override;
  Project importArchive(std::string_view ownerId, std::string_view projectId, const ProjectArchive& archive) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresProviderStore : public ProviderStore {
 public:
  explicit PostgresProviderStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  std::optional<ProviderSettings> findProviderSettings(std::string_view userId) override;
  // An empty sealedApiKey means "keep what is stored", not "remove it"; the models are overwritten
  // either way.
  void saveProviderSettings(std::string_view userId, const ProviderModels& models,
                            const std::optional<std::string>& sealedApiKey) override;

 private:
  postgres::ConnectionPool& pool_;
};

class PostgresTaskStore : public TaskStore {
 public:
  explicit PostgresTaskStore(postgres::ConnectionPool& pool) : pool_(pool) {}
  void createTask(const GenerationTask& task) override;
  std::optional<GenerationTask> findTask(std::string_view ownerId, std::string_view taskId) override;
  // Looks up by id alone, with no owner filter, so a caller acting for a user needs findTask
  // instead.
  std::optional<GenerationTask> findTaskById(std::string_view taskId) override;
  // An empty projectId lists the owner's tasks across projects, including those without one.
  // Newest come first.
  std::vector<GenerationTask> listTasks(std::string_view ownerId, std::string_view projectId) override;
  // Saves progress whoever holds the task; false when it has already ended or is unknown.
  bool updateUnfinishedTask(const GenerationTask& task) override;
  // Takes the oldest unfinished task that has no lease or an expired one, and marks it as held by
  // claim.holder. Empty when there is none to take.
  std::optional<GenerationTask> claimNextTask(const TaskClaim& claim) override;
  // Extends every unfinished task of the holder at once. It has to run more often than the lease
  // lasts, or another instance may claim the tasks.
  void renewClaims(const TaskClaim& claim) override;
  // Does nothing if the task has meanwhile passed to another holder.
  void releaseTask(std::string_view taskId, std::string_view holder) override;
  // Saves only while task.claimedBy still holds the task; the result tells a lost claim from a
  // task that has ended.
  ClaimedSave saveClaimedTask(const GenerationTask& task) override;

 private:
  postgres::ConnectionPool& pool_;
};

}  // namespace tovani
