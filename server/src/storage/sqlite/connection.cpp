/*
 * Wraps the SQLite C API so that failures become exceptions and cleanup follows scope. A pool
 * leases out a connection, the connection hands out cached prepared statements, and a transaction
 * brackets a group of writes. Declare the lease first, then the transaction, then the statements:
 * destruction then resets statements and rolls back unfinished work before the connection returns
 * to the pool.
 */
#include "storage/sqlite/connection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tovani::sqlite {

Statement::Statement(Connection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Statement::~Statement() { sqlite3_reset(statement_); }

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a caller may bind a temporary
  // string that dies before step() runs.
  if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    connection_.fail("bind");
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
  if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) connection_.fail("bind");
  return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    connection_.fail("bind");
  }
  return *this;
}

Statement& Statement::bindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) connection_.fail("bind");
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_.fail("step");
}

void Statement::run() {
  while (step()) {
  }
}

std::string Statement::text(int column) const {
  // Taking the length separately keeps embedded zero bytes. SQLite gives a null pointer for NULL,
  // which becomes an empty string here, so callers that must tell the two apart use isNull().
  const auto* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Connection::Connection(const std::string& path) {
  // NOMUTEX drops SQLite's own locking of the connection, so only one thread at a time may use it;
  // the pool's exclusive leases provide that.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // The message is copied before the close because its memory belongs to the handle.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  exec("PRAGMA journal_mode=WAL");
  // NORMAL is durable against a killed process in WAL mode; only a power cut
  // can cost the last transactions.
  exec("PRAGMA synchronous=NORMAL");
  exec("PRAGMA foreign_keys=ON");
}

Connection::~Connection() {
  // sqlite3_close refuses to close while prepared statements remain, so the cached ones go first.
  for (auto& [sql, statement] : cache_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void Connection::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sqlite: " + message + " in: " + sql);
  }
}

// Equal text yields the same underlying handle, so preparing it again resets a Statement still in
// use from an earlier call.
Statement Connection::prepare(const std::string& sql) {
  auto found = cache_.find(sql);
  if (found == cache_.end()) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      fail("prepare " + sql);
    }
    found = cache_.emplace(sql, statement).first;
  }
  return Statement(*this, found->second);
}

std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }

void Connection::fail(const std::string& what) const {
  throw std::runtime_error("sqlite " + what + ": " + sqlite3_errmsg(db_));
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  connection_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) {
    try {
      connection_.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  // done_ is set only after COMMIT succeeds, so the destructor still rolls back a failed commit.
  connection_.exec("COMMIT");
  done_ = true;
}

ConnectionPool::ConnectionPool(std::string path) : path_(std::move(path)) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  if (!connection_) return;
  std::lock_guard lock(pool_->mutex_);
  pool_->idle_.push_back(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  // Opened outside the lock so that a slow open does not hold up other threads. There is no upper
  // limit on connections.
  return Lease(*this, std::make_unique<Connection>(path_));
}

}  // namespace tovani::sqlite
