/*
 * Stores users and their login sessions in SQLite. Each method leases a connection for its own
 * duration, and changes made of several statements run in a write transaction. A session is valid
 * while it is within both the lifetime limit and the idle limit; expired rows are removed when a
 * new session is created and when one is looked up.
 */
#include "storage/sqlite/sqlite_account_store.h"

#include <algorithm>

#include "util/clock.h"
#include "util/random.h"

namespace tovani {
namespace {

// readUser() relies on this order, and findSessionUser() repeats it ahead of the session columns.
constexpr const char* kUserColumns = "id, name, email, role, password_hash, created_at";

User readUser(const sqlite::Statement& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)};
}

}  // namespace

std::optional<User> SqliteAccountStore::createUser(const NewUser& user) {
  auto db = pool_.acquire();
  // The write lock is taken before the checks, so two sign-ups at once can neither both pass the
  // email check nor both see an empty table.
  sqlite::Transaction transaction(*db);
  auto taken = db->prepare("SELECT 1 FROM users WHERE email_key = ?");
  if (taken.bind(1, user.emailKey).step()) return std::nullopt;
  auto count = db->prepare("SELECT COUNT(*) FROM users");
  count.step();
  // A count of 0 makes the new user admin; a count of 1 or more gives creator.
  User created{randomUuid(), user.name, user.email, count.integer(0) == 0 ? "admin" : "creator",
               user.passwordHash, nowIso8601()};
  db->prepare(std::string("INSERT INTO users (") + kUserColumns + ", email_key) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, created.id)
      .bind(2, created.name)
      .bind(3, created.email)
      .bind(4, created.role)
      .bind(5, created.passwordHash)
      .bind(6, created.createdAt)
      .bind(7, user.emailKey)
      .run();
  transaction.commit();
  return created;
}

std::optional<User> SqliteAccountStore::findUserByEmailKey(std::string_view emailKey) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE email_key = ?");
  if (!row.bind(1, emailKey).step()) return std::nullopt;
  return readUser(row);
}

void SqliteAccountStore::changePassword(std::string_view userId, std::string_view passwordHash,
                                        std::string_view keepTokenHash) {
  auto db = pool_.acquire();
  // One transaction, so the new hash cannot take effect while the user's other sessions survive.
  sqlite::Transaction transaction(*db);
  db->prepare("UPDATE users SET password_hash = ? WHERE id = ?").bind(1, passwordHash).bind(2, userId).run();
  db->prepare("DELETE FROM sessions WHERE user_id = ? AND token_hash <> ?")
      .bind(1, userId)
      .bind(2, keepTokenHash)
      .run();
  transaction.commit();
}

void SqliteAccountStore::createSession(std::string_view tokenHash, std::string_view userId) {
  const auto now = std::chrono::system_clock::now();
  const std::string nowText = toIso8601(now);
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  // Clears expired sessions of all users, not just this one. With an idle limit of 2 hours at
  // 12:00, rows last used before 10:00 go.
  db->prepare("DELETE FROM sessions WHERE last_used_at < ? OR created_at < ?")
      .bind(1, toIso8601(now - limits_.idle))
      .bind(2, toIso8601(now - limits_.lifetime))
      .run();
  db->prepare("INSERT INTO sessions (token_hash, user_id, created_at, last_used_at) VALUES (?, ?, ?, ?)")
      .bind(1, tokenHash)
      .bind(2, userId)
      .bind(3, nowText)
      .bind(4, nowText)
      .run();
  transaction.commit();
}

std::optional<User> SqliteAccountStore::findSessionUser(std::string_view tokenHash) {
  const auto now = std::chrono::system_clock::now();
  auto db = pool_.acquire();
  // Declared outside the block below, whose end resets the SELECT. Left open, it would hold its
  // old snapshot, and the write that may follow could fail if another connection had committed
  // since.
  std::optional<User> user;
  std::string createdAt;
  std::string lastUsedAt;
  {
    auto row = db->prepare(
        "SELECT u.id, u.name, u.email, u.role, u.password_hash, u.created_at, s.created_at, s.last_used_at "
        "FROM sessions s JOIN users u ON u.id = s.user_id WHERE s.token_hash = ?");
    if (!row.bind(1, tokenHash).step()) return std::nullopt;
    user = readUser(row);
    createdAt = row.text(6);
    lastUsedAt = row.text(7);
  }
  // The texts are fixed-width UTC times, so they compare as times.
  if (lastUsedAt < toIso8601(now - limits_.idle) || createdAt < toIso8601(now - limits_.lifetime)) {
    db->prepare("DELETE FROM sessions WHERE token_hash = ?").bind(1, tokenHash).run();
    return std::nullopt;
  }
  // Renewing at most every so often keeps a busy session from writing on every request.
  const auto renewEvery = std::min<std::chrono::milliseconds>(limits_.idle / 4, std::chrono::minutes(1));
  // With an idle limit of 2 hours a quarter is 30 minutes, so the 1 minute cap applies; with 2
  // minutes the interval is 30 seconds. The stored time can lag real use by up to that interval,
  // so a session may expire that much early.
  if (lastUsedAt < toIso8601(now - renewEvery)) {
    db->prepare("UPDATE sessions SET last_used_at = ? WHERE token_hash = ?")
        .bind(1, toIso8601(now))
        .bind(2, tokenHash)
        .run();
  }
  return user;
}

void SqliteAccountStore::deleteSession(std::string_view tokenHash) {
  auto db = pool_.acquire();
  db->prepare("DELETE FROM sessions WHERE token_hash = ?").bind(1, tokenHash).run();
}

}  // namespace tovani
