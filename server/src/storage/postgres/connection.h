#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tovani::postgres {

// A failed statement, with the server's five-character error code when it gave one.
class Error : public std::runtime_error {
 public:
  Error(const std::string& message, std::string code) : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// One parameter of a statement. Values always travel apart from the SQL text,
// so nothing a request carries can change what a statement does.
class Value {
 public:
  Value(const char* text) : text_(text) {}
  Value(std::string_view text) : text_(text) {}
  Value(const std::string& text) : text_(text) {}
  Value(std::int64_t number) : text_(std::to_string(number)) {}
  Value(std::nullopt_t) {}
  Value(const std::optional<std::string>& text) : text_(text) {}
  // Raw bytes for a bytea column, sent in binary so no escaping is involved.
  static Value bytes(std::string_view data);

  const std::optional<std::string>& text() const { return text_; }
  bool binary() const { return binary_; }

 private:
  Value() = default;
  std::optional<std::string> text_;
  bool binary_ = false;
};

using Params = std::initializer_list<Value>;

class Result;

// One row of a result; columns are read by position, in text form.
class Row {
 public:
  Row(const pg_result* result, int row) : result_(result), row_(row) {}
  std::string text(int column) const;
  std::int64_t integer(int column) const;
  bool isNull(int column) const;
  std::optional<std::string> optionalText(int column) const;
  // A bytea column as its raw bytes.
  std::string bytes(int column) const;

 private:
  const pg_result* result_;
  int row_;
};

class Result {
 public:
  explicit Result(pg_result* result);
  int size() const;
  bool empty() const { return size() == 0; }
  Row operator[](int row) const { return Row(result_.get(), row); }
  // Rows changed by an INSERT, UPDATE or DELETE.
  std::int64_t affected() const;

 private:
  struct Clear {
    void operator()(pg_result* result) const;
  };
  std::unique_ptr<pg_result, Clear> result_;
};

// Every row of a result, each read by `read`.
template <typename Read>
auto allRows(const Result& result, Read read) {
  std::vector<decltype(read(result[0]))> rows;
  rows.reserve(static_cast<std::size_t>(result.size()));
  for (int row = 0; row < result.size(); ++row) rows.push_back(read(result[row]));
  return rows;
}

// The first row of a result read by `read`, or nothing when it has none.
template <typename Read>
auto firstRow(const Result& result, Read read) -> std::optional<decltype(read(result[0]))> {
  if (result.empty()) return std::nullopt;
  return read(result[0]);
}

class Connection {
 public:
  explicit Connection(const std::string& url);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs one statement with its parameters. Each text is prepared once per
  // connection and reused after that.
  Result exec(const std::string& sql, Params params = {});
  Result exec(const std::string& sql, const std::vector<Value>& params);
  // Runs statements without parameters (schema steps, transaction control).
  void script(const std::string& sql);
  // Connected, and not left inside a transaction.
  bool reusable() const;

 private:
  Result check(pg_result* result, const std::string& what);

  pg_conn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

// Everything done through the connection until commit() becomes visible at
// once; without commit() it is undone. Writers lock the rows they will change
// before reading them, so what they read is what they write over.
class Transaction {
 public:
  enum class Kind {
    Write,
    Snapshot,  // read only; every statement sees the same moment
  };
  explicit Transaction(Connection& connection, Kind kind = Kind::Write);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

// At most `size` connections, opened when first needed. A caller finding all
// of them busy waits for one to come back.
class ConnectionPool {
 public:
  ConnectionPool(std::string url, unsigned size, std::chrono::milliseconds longestWait = std::chrono::seconds(30));

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection);
    ~Lease();
    Lease(Lease&& other) noexcept = default;
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease acquire();

 private:
  void giveBack(std::unique_ptr<Connection> connection);

  const std::string url_;
  const unsigned size_;
  const std::chrono::milliseconds longestWait_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  unsigned open_ = 0;  // idle and leased together
};

}  // namespace tovani::postgres
