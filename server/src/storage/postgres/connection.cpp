/*
 * Wraps libpq in owning types: the pool leases out a Connection, which runs SQL and turns failures
 * into Error, while a Result owns the rows it returns. A Row reads from its Result's memory and
 * must not outlive it. A Transaction rolls back unless commit was called, and has to end before
 * the Lease gives its connection back. The pool's mutex guards the idle list and the open count; a
 * Connection has no lock of its own and serves one lease at a time.
 */
#include "storage/postgres/connection.h"

#include <libpq-fe.h>

#include <charconv>

namespace tovani::postgres {
namespace {

std::string trimmedMessage(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "unknown error" : text;
}

}  // namespace

Value Value::bytes(std::string_view data) {
  Value value;
  value.text_ = std::string(data);
  // Binary values go to the server as raw bytes, so they need no escaping and may contain zeros.
  value.binary_ = true;
  return value;
}

std::string Row::text(int column) const {
  // SQL NULL reads as "" here; optionalText keeps the difference.
  return std::string(PQgetvalue(result_, row_, column), static_cast<std::size_t>(PQgetlength(result_, row_, column)));
}

std::int64_t Row::integer(int column) const {
  const char* text = PQgetvalue(result_, row_, column);
  const char* end = text + PQgetlength(result_, row_, column);
  std::int64_t number = 0;
  // NULL or text that is not a number leaves the 0 in place.
  std::from_chars(text, end, number);
  return number;
}

bool Row::isNull(int column) const { return PQgetisnull(result_, row_, column) != 0; }

std::optional<std::string> Row::optionalText(int column) const {
  return isNull(column) ? std::nullopt : std::optional(text(column));
}

std::string Row::bytes(int column) const {
  std::size_t length = 0;
  unsigned char* raw =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)), &length);
  if (!raw) throw std::bad_alloc();
  std::string data(reinterpret_cast<const char*>(raw), length);
  PQfreemem(raw);
  return data;
}

Result::Result(pg_result* result) : result_(result) {}

void Result::Clear::operator()(pg_result* result) const { PQclear(result); }

int Result::size() const { return PQntuples(result_.get()); }

std::int64_t Result::affected() const {
  // libpq gives the count as text, and "" for commands that have none, which reads as 0.
  const char* count = PQcmdTuples(result_.get());
  std::int64_t number = 0;
  std::from_chars(count, count + std::char_traits<char>::length(count), number);
  return number;
}

Connection::Connection(const std::string& url) {
  // The address may carry a password, so it never appears in a message.
  const char* const keys[] = {"dbname", "fallback_application_name", nullptr};
  const char* const values[] = {url.c_str(), "tovani-server", nullptr};
  // The final 1 makes libpq expand dbname as a whole connection address instead of a plain
  // database name.
  conn_ = PQconnectdbParams(keys, values, 1);
  if (!conn_) throw std::bad_alloc();
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = trimmedMessage(PQerrorMessage(conn_));
    // libpq returns an object even for a failed connection, and the destructor does not run when
    // the constructor throws.
    PQfinish(conn_);
    throw Error("cannot connect to PostgreSQL: " + message, "");
  }
  // Texts are stored as UTF-8 whatever the server's default, and times are
  // compared in UTC.
  script("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
}

Connection::~Connection() { PQfinish(conn_); }

// Takes ownership of the result: it ends up in the returned Result or is cleared before the throw.
// A null result counts as a failure and takes its message from the connection.
Result Connection::check(pg_result* result, const std::string& what) {
  const auto status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(result);
  const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const std::string message =
      result ? trimmedMessage(PQresultErrorMessage(result)) : trimmedMessage(PQerrorMessage(conn_));
  // Copied before PQclear, because the code points into the result.
  Error error("postgres " + what + ": " + message, code ? code : "");
  PQclear(result);
  throw error;
}

Result Connection::exec(const std::string& sql, Params params) {
  return exec(sql, std::vector<Value>(params));
}

Result Connection::exec(const std::string& sql, const std::vector<Value>& params) {
  // Each distinct SQL text is prepared once per connection, as s1, s2 and so on, and stays
  // prepared. Values belong in `params`; written into the SQL they would add a statement every
  // time.
  auto found = prepared_.find(sql);
  if (found == prepared_.end()) {
    const std::string name = "s" + std::to_string(prepared_.size() + 1);
    check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), "prepare " + sql);
    found = prepared_.emplace(sql, name).first;
  }
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const auto& param : params) {
    // A null pointer stands for SQL NULL. libpq uses the lengths only for binary values; text ends
    // at its first zero byte.
    values.push_back(param.text() ? param.text()->data() : nullptr);
    lengths.push_back(param.text() ? static_cast<int>(param.text()->size()) : 0);
    formats.push_back(param.binary() ? 1 : 0);
  }
  return check(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(params.size()), values.data(),
                              lengths.data(), formats.data(), 0),
               "statement");
}

// PQexec accepts several statements at once but no parameters, so only fixed SQL belongs here.
void Connection::script(const std::string& sql) { check(PQexec(conn_, sql.c_str()), "script"); }

bool Connection::reusable() const {
  return PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  // In a snapshot all reads see the same state of the database, and writes are refused.
  connection_.script(kind == Kind::Snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN");
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    connection_.script("ROLLBACK");
  } catch (...) {
    // A connection that cannot roll back is not reusable and leaves the pool.
  }
}

void Transaction::commit() {
  // Set first, so a COMMIT that throws is not followed by a ROLLBACK; a connection left in a
  // transaction is then closed by giveBack.
  done_ = true;
  connection_.script("COMMIT");
}

ConnectionPool::ConnectionPool(std::string url, unsigned size, std::chrono::milliseconds longestWait)
    : url_(std::move(url)), size_(size == 0 ? 1 : size), longestWait_(longestWait) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  // A moved-from lease holds null and gives nothing back.
  if (connection_) pool_->giveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
  {
    std::unique_lock lock(mutex_);
    if (!returned_.wait_for(lock, longestWait_, [this] { return !idle_.empty() || open_ < size_; })) {
      throw std::runtime_error("no PostgreSQL connection came free in time");
    }
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    // The place is taken under the lock, before connecting, so callers arriving together cannot
    // exceed size_.
    ++open_;
  }
  // Connecting takes a round trip or more; others keep using the pool meanwhile.
  try {
    return Lease(*this, std::make_unique<Connection>(url_));
  } catch (...) {
    std::lock_guard lock(mutex_);
    --open_;
    // The place is free again, so one waiting caller may try to connect.
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection) {
  // A broken connection, or one still inside a transaction, is closed; the
  // next caller opens a fresh one.
  if (!connection->reusable()) connection.reset();
  // Closing a connection happens before the lock is taken, so it holds up nobody else.
  std::lock_guard lock(mutex_);
  if (connection) {
    idle_.push_back(std::move(connection));
  } else {
    --open_;
  }
  // Either case helps one waiter: it finds an idle connection or room to open one.
  returned_.notify_one();
}

}  // namespace tovani::postgres
