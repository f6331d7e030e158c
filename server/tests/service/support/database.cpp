/*
 * Runs SQL on a service's database over a connection of the test's own. The constructor picks a
 * dialect from the data directory, and the public calls pass through to it, since the client
 * library and the SQL for locking and for failing updates differ between SQLite and PostgreSQL.
 * The lock from holdWrites() lives in this connection's open transaction, so it ends with commit()
 * or when the object is destroyed. A failed statement throws with the database's message and the
 * SQL.
 */
#include "support/database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

#include "support/test_backend.h"

namespace tovani::testing {

class Database::Dialect {
 public:
  virtual ~Dialect() = default;
  virtual void exec(const std::string& sql) = 0;
  virtual std::string text(const std::string& sql) = 0;
  virtual std::string holdWritesSql() const = 0;
  virtual std::string failUpdatesSql(const std::string& table) const = 0;
};

namespace {

class SqliteDialect : public Database::Dialect {
 public:
  explicit SqliteDialect(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "tovani.db";
    // Without the create flag a missing file is an error, so the service must have made its
    // database before this opens it.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // A failed open usually still yields a handle, which holds the message and has to be closed;
      // it is null only when memory ran out.
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // Waits up to 10 seconds for a lock the service holds, instead of failing at once as busy.
    sqlite3_busy_timeout(db_, 10000);
  }
  ~SqliteDialect() override { sqlite3_close(db_); }

  void exec(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + message + " in: " + sql);
    }
  }

  std::string text(const std::string& sql) override {
    std::string value;
    char* error = nullptr;
    const auto first = [](void* target, int columns, char** values, char**) {
      auto& out = *static_cast<std::string*>(target);
      if (columns > 0 && values[0] && out.empty()) out = values[0];
      // Zero lets the query go on; any other value would abort it and make text() throw.
      return 0;
    };
    if (sqlite3_exec(db_, sql.c_str(), first, &value, &error) != SQLITE_OK) {
      const std::string message = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + message + " in: " + sql);
    }
    return value;
  }

  // SQLite has one write lock for the whole database.
  std::string holdWritesSql() const override { return "BEGIN IMMEDIATE"; }
  std::string failUpdatesSql(const std::string& table) const override {
    // The trigger is part of the schema, so it also stops the service's own connection. It fires
    // per row: an UPDATE that matches no rows still succeeds. A second call for the same table
    // throws, because the trigger name is taken.
    return "CREATE TRIGGER refuse_" + table + " BEFORE UPDATE ON " + table +
           " BEGIN SELECT RAISE(ABORT, 'disk full'); END";
  }

 private:
  sqlite3* db_ = nullptr;
};

class PostgresDialect : public Database::Dialect {
 public:
  explicit PostgresDialect(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw std::runtime_error("cannot connect to the test database: " + message);
    }
  }
  ~PostgresDialect() override { PQfinish(conn_); }

  void exec(const std::string& sql) override { PQclear(run(sql)); }

  std::string text(const std::string& sql) override {
    PGresult* result = run(sql);
    // The value belongs to the result, so it is copied before PQclear. A NULL column reads as "".
    const std::string value = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    return value;
  }

  // Every writer of project content locks its project's row first.
  std::string holdWritesSql() const override { return "BEGIN; LOCK TABLE projects IN EXCLUSIVE MODE"; }
  std::string failUpdatesSql(const std::string& table) const override {
    // PostgreSQL triggers need a function to call, so both are created in one string: for table t,
    // refuse_t() and then the trigger refuse_t.
    return "CREATE FUNCTION refuse_" + table +
           "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'disk full'; END $$; "
           "CREATE TRIGGER refuse_" + table + " BEFORE UPDATE ON " + table +
           " FOR EACH ROW EXECUTE FUNCTION refuse_" + table + "()";
  }

 private:
  // The caller owns the returned result and must clear it; on failure it is cleared here before
  // the throw.
  PGresult* run(const std::string& sql) {
    PGresult* result = PQexec(conn_, sql.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string message = PQerrorMessage(conn_);
      PQclear(result);
      throw std::runtime_error("postgres: " + message + " in: " + sql);
    }
    return result;
  }

  PGconn* conn_;
};

std::unique_ptr<Database::Dialect> dialectFor(const std::filesystem::path& dataDir) {
  std::ifstream urlFile(TestBackend::urlFileFor(dataDir));
  std::string url;
  // A missing file or an empty first line means SQLite.
  if (std::getline(urlFile, url) && !url.empty()) return std::make_unique<PostgresDialect>(url);
  return std::make_unique<SqliteDialect>(dataDir);
}

}  // namespace

Database::Database(const std::filesystem::path& dataDir) : dialect_(dialectFor(dataDir)) {}

Database::~Database() = default;

void Database::exec(const std::string& sql) { dialect_->exec(sql); }

std::string Database::text(const std::string& sql) { return dialect_->text(sql); }

void Database::holdWrites() { dialect_->exec(dialect_->holdWritesSql()); }

void Database::commit() { dialect_->exec("COMMIT"); }

void Database::failUpdatesOf(const std::string& table) { dialect_->exec(dialect_->failUpdatesSql(table)); }

}  // namespace tovani::testing
