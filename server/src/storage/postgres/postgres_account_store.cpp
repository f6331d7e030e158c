/*
 * Keeps accounts and their login sessions in the users and sessions tables. Registration and
 * password changes run in a transaction, because their steps must take effect together; session
 * calls use single statements. A session ends by going unused for limits_.idle or by reaching
 * limits_.lifetime, and both the clean-up at login and each lookup apply these limits, so an
 * expired session is refused even if no clean-up has run.
 */
#include <algorithm>

#include "storage/postgres/postgres_stores.h"
#include "util/clock.h"
#include "util/random.h"

namespace tovani {
namespace {

constexpr const char* kUserColumns = "id, name, email, role, password_hash, created_at";

User readUser(const postgres::Row& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)};
}

}  // namespace

std::optional<User> PostgresAccountStore::createUser(const NewUser& user) {
  auto db = pool_.acquire();
  // Declared after the lease, so it is destroyed first: an early return undoes the work before the
  // connection goes back to the pool.
  postgres::Transaction transaction(*db);
  // Registrations follow each other, so two first accounts arriving together
  // cannot both become "admin". Reads of the table go on meanwhile.
  db->script("LOCK TABLE users IN SHARE ROW EXCLUSIVE MODE");
  // Checked under the table lock, so no other registration can add this address between here and
  // the insert.
  if (!db->exec("SELECT 1 FROM users WHERE email_key = $1", {user.emailKey}).empty()) return std::nullopt;
  // PostgreSQL writes a true boolean as "t" in text form. An empty table gives "t" and the role
  // "admin"; later users become "creator".
  const bool first = db->exec("SELECT NOT EXISTS (SELECT 1 FROM users)")[0].text(0) == "t";
  User created{randomUuid(), user.name, user.email, first ? "admin" : "creator", user.passwordHash, nowIso8601()};
  db->exec(std::string("INSERT INTO users (") + kUserColumns + ", email_key) VALUES ($1, $2, $3, $4, $5, $6, $7)",
           {created.id, created.name, created.email, created.role, created.passwordHash, created.createdAt,
            user.emailKey});
  transaction.commit();
  return created;
}

std::optional<User> PostgresAccountStore::findUserByEmailKey(std::string_view emailKey) {
  auto db = pool_.acquire();
  return postgres::firstRow(
      db->exec(std::string("SELECT ") + kUserColumns + " FROM users WHERE email_key = $1", {emailKey}), readUser);
}

// The new hash and the end of the user's other sessions are committed together, so no old session
// outlives the change. Only the session whose hash is keepTokenHash stays.
void PostgresAccountStore::changePassword(std::string_view userId, std::string_view passwordHash,
                                          std::string_view keepTokenHash) {
  auto db = pool_.acquire();
  postgres::Transaction transaction(*db);
  db->exec("UPDATE users SET password_hash = $1 WHERE id = $2", {passwordHash, userId});
  db->exec("DELETE FROM sessions WHERE user_id = $1 AND token_hash <> $2", {userId, keepTokenHash});
  transaction.commit();
}

void PostgresAccountStore::createSession(std::string_view tokenHash, std::string_view userId) {
  const auto now = std::chrono::system_clock::now();
  const std::string nowText = toIso8601(now);
  auto db = pool_.acquire();
  // Apart from the insert, so that no transaction holds locks on other users' sessions.
  db->exec("DELETE FROM sessions WHERE last_used_at < $1 OR created_at < $2",
           {toIso8601(now - limits_.idle), toIso8601(now - limits_.lifetime)});
  // $3 is used twice, so a new session starts with equal creation and last-use times.
  db->exec("INSERT INTO sessions (token_hash, user_id, created_at, last_used_at) VALUES ($1, $2, $3, $3)",
           {tokenHash, userId, nowText});
}

std::optional<User> PostgresAccountStore::findSessionUser(std::string_view tokenHash) {
  const auto now = std::chrono::system_clock::now();
  auto db = pool_.acquire();
  // The first six columns repeat the order of kUserColumns so that readUser fits this row too; the
  // session's own times follow at 6 and 7.
  const auto rows = db->exec(
      "SELECT u.id, u.name, u.email, u.role, u.password_hash, u.created_at, s.created_at, s.last_used_at "
      "FROM sessions s JOIN users u ON u.id = s.user_id WHERE s.token_hash = $1",
      {tokenHash});
  if (rows.empty()) return std::nullopt;
  const std::string createdAt = rows[0].text(6);
  const std::string lastUsedAt = rows[0].text(7);
  // The texts are fixed-width UTC times, so they compare as times.
  if (lastUsedAt < toIso8601(now - limits_.idle) || createdAt < toIso8601(now - limits_.lifetime)) {
    db->exec("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
    return std::nullopt;
  }
  // Renewing at most every so often keeps a busy session from writing on every request.
  const auto renewEvery = std::min<std::chrono::milliseconds>(limits_.idle / 4, std::chrono::minutes(1));
  // With an idle limit of 120,000 ms a quarter is 30 s, so a session last used 40 s ago is renewed
  // and one used 20 s ago is not. At 3,600,000 ms the quarter is 15 minutes and the one-minute cap
  // applies.
  if (lastUsedAt < toIso8601(now - renewEvery)) {
    db->exec("UPDATE sessions SET last_used_at = $1 WHERE token_hash = $2", {toIso8601(now), tokenHash});
  }
  return readUser(rows[0]);
}

void PostgresAccountStore::deleteSession(std::string_view tokenHash) {
  auto db = pool_.acquire();
  db->exec("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
}

}  // namespace tovani
