/*
 * Keeps users, sessions and projects in one SQLite database, which the constructor migrates before
 * other calls can use it. Methods take a connection from the shared pool, and those whose checks
 * and writes must agree wrap them in a transaction. Users are found by email key, by id or through
 * a session's token hash, and the three paths read the row the same way. Projects are looked up
 * together with their owner.
 */
#include "storage/sqlite/sqlite_store.h"

#include "storage/sqlite/schema.h"
#include "util/clock.h"
#include "util/random.h"

namespace tovani {
namespace {

// readUser reads these by position, and createUser binds them in this order with email_key added
// as the seventh value.
constexpr const char* kUserColumns = "id, name, email, role, password_hash, created_at";
// The order is shared by readProject and the insert in createProject, so the three change
// together.
constexpr const char* kProjectColumns = "id, owner_id, name, type, progress, created_at, updated_at";

User readUser(const sqlite::Statement& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)};
}

Project readProject(const sqlite::Statement& row) {
  return {row.text(0), row.text(1), row.text(2), row.text(3), row.integer(4), row.text(5), row.text(6)};
}

}  // namespace

SqliteStore::SqliteStore(const std::string& databasePath) : pool_(databasePath) {
  // Migrating here means that a constructed store already has its tables; later methods do not
  // check for them.
  auto connection = pool_.acquire();
  sqlite::migrate(*connection);
}

// Returns nullopt when the email key is already taken. The check, the user count and the insert
// share a transaction, so two sign-ups at the same time cannot both pass the check or both count
// zero users.
std::optional<User> SqliteStore::createUser(const NewUser& user) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  auto taken = db->prepare("SELECT 1 FROM users WHERE email_key = ?");
  if (taken.bind(1, user.emailKey).step()) return std::nullopt;
  auto count = db->prepare("SELECT COUNT(*) FROM users");
  count.step();
  // The role depends on how many users exist before the insert: with 0 the new user becomes
  // "admin", with 1 or more "creator".
  User created{randomUuid(), user.name, user.email, count.integer(0) == 0 ? "admin" : "creator",
               user.passwordHash, nowIso8601()};
  // The email is stored twice: as the user typed it for display in the User, and as the key that
  // lookups and the check above compare.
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

std::optional<User> SqliteStore::findUserByEmailKey(std::string_view emailKey) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE email_key = ?");
  if (!row.bind(1, emailKey).step()) return std::nullopt;
  return readUser(row);
}

std::optional<User> SqliteStore::findUserById(std::string_view userId) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
  if (!row.bind(1, userId).step()) return std::nullopt;
  return readUser(row);
}

// Sets the new hash and ends the user's other sessions in one transaction, so the password cannot
// change while old sessions stay signed in.
void SqliteStore::changePassword(std::string_view userId, std::string_view passwordHash,
                                 std::string_view keepTokenHash) {
  auto db = pool_.acquire();
  sqlite::Transaction transaction(*db);
  db->prepare("UPDATE users SET password_hash = ? WHERE id = ?").bind(1, passwordHash).bind(2, userId).run();
  // The session with keepTokenHash survives. A hash that matches none of the user's sessions signs
  // the user out everywhere.
  db->prepare("DELETE FROM sessions WHERE user_id = ? AND token_hash <> ?")
      .bind(1, userId)
      .bind(2, keepTokenHash)
      .run();
  transaction.commit();
}

void SqliteStore::createSession(std::string_view tokenHash, std::string_view userId) {
  auto db = pool_.acquire();
  // Sessions are keyed by the token's hash, so callers must hash a token the same way here, in
  // findSessionUser and in deleteSession.
  db->prepare("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)")
      .bind(1, tokenHash)
      .bind(2, userId)
      .bind(3, nowIso8601())
      .run();
}

std::optional<User> SqliteStore::findSessionUser(std::string_view tokenHash) {
  auto db = pool_.acquire();
  // Spelled out with the u. prefix because both tables have a created_at column; the order must
  // still match kUserColumns, since readUser goes by position.
  auto row = db->prepare(
      "SELECT u.id, u.name, u.email, u.role, u.password_hash, u.created_at "
      "FROM sessions s JOIN users u ON u.id = s.user_id WHERE s.token_hash = ?");
  // The inner join gives no row for an unknown token, nor for a session whose user no longer
  // exists; both end as nullopt.
  if (!row.bind(1, tokenHash).step()) return std::nullopt;
  return readUser(row);
}

void SqliteStore::deleteSession(std::string_view tokenHash) {
  auto db = pool_.acquire();
  // Deleting an unknown hash matches no row and changes nothing.
  db->prepare("DELETE FROM sessions WHERE token_hash = ?").bind(1, tokenHash).run();
}

std::vector<Project> SqliteStore::listProjects(std::string_view ownerId) {
  auto db = pool_.acquire();
  // Newest change first; projects with an equal updated_at fall back to the higher rowid.
  auto row = db->prepare(std::string("SELECT ") + kProjectColumns +
                         " FROM projects WHERE owner_id = ? ORDER BY updated_at DESC, rowid DESC");
  row.bind(1, ownerId);
  std::vector<Project> projects;
  while (row.step()) projects.push_back(readProject(row));
  return projects;
}

Project SqliteStore::createProject(std::string_view ownerId, const NewProject& project) {
  auto db = pool_.acquire();
  const std::string now = nowIso8601();
  // The object is built here, inserted field by field and returned as it is, without reading the
  // row back.
  Project created{randomUuid(), std::string(ownerId), project.name, project.type, project.progress, now, now};
  db->prepare(std::string("INSERT INTO projects (") + kProjectColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(1, created.id)
      .bind(2, created.ownerId)
      .bind(3, created.name)
      .bind(4, created.type)
      .bind(5, created.progress)
      .bind(6, created.createdAt)
      .bind(7, created.updatedAt)
      .run();
  return created;
}

std::optional<Project> SqliteStore::findProject(std::string_view ownerId, std::string_view projectId) {
  auto db = pool_.acquire();
  auto row = db->prepare(std::string("SELECT ") + kProjectColumns +
                         " FROM projects WHERE id = ? AND owner_id = ?");
  // Both the id and the owner must match, so a project of someone else looks the same to the
  // caller as a missing one.
  if (!row.bind(1, projectId).bind(2, ownerId).step()) return std::nullopt;
  return readProject(row);
}

}  // namespace tovani
