#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tovani::sqlite {

class Connection;

// A prepared statement, reset and cleared each time it is handed out.
class Statement {
 public:
  Statement(Connection& connection, sqlite3_stmt* statement);
  // Resetting on the way out ends the statement's read snapshot, so a
  // connection returned to the pool never pins an old view of the database.
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);
  Statement& bindBlob(int index, std::string_view bytes);
  Statement& bindNull(int index);
  // Returns true while there is a row to read.
  bool step();
  void run();  // steps to completion

  std::string text(int column) const;
  std::int64_t integer(int column) const;
  bool isNull(int column) const;

 private:
  Connection& connection_;
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  explicit Connection(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void exec(const std::string& sql);
  // Statements are cached per connection by their text.
  Statement prepare(const std::string& sql);
  std::int64_t changes() const;
  [[noreturn]] void fail(const std::string& what) const;

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// A write transaction, taken with BEGIN IMMEDIATE so two writers never
// deadlock upgrading read locks. Rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

// Hands out connections to worker threads; SQLite in WAL mode lets readers
// run beside the one writer.
class ConnectionPool {
 public:
  explicit ConnectionPool(std::string path);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection);
    ~Lease();
    Lease(Lease&&) = default;
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease acquire();

 private:
  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace tovani::sqlite
