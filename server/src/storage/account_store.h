#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "storage/records.h"

namespace tovani {

// How long sessions live: a session unused for `idle` ends, and every session
// ends `lifetime` after it was created, used or not.
struct SessionLimits {
  std::chrono::milliseconds idle = std::chrono::days(30);
  std::chrono::milliseconds lifetime = std::chrono::days(90);
};

// Users and their sessions. Sessions are known only by the hash of their
// token, and end by the store's SessionLimits.
class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // The first account ever created gets the role "admin", later ones "creator".
  // Returns nullopt when the e-mail key is taken.
  virtual std::optional<User> createUser(const NewUser& user) = 0;
  virtual std::optional<User> findUserByEmailKey(std::string_view emailKey) = 0;
  // Sets the new hash and ends every session of the user except keepTokenHash.
  virtual void changePassword(std::string_view userId, std::string_view passwordHash,
                              std::string_view keepTokenHash) = 0;

  // Also removes the sessions that have ended meanwhile.
  virtual void createSession(std::string_view tokenHash, std::string_view userId) = 0;
  // The user of a live session, whose use renews it. A session that has
  // ended is removed and not found.
  virtual std::optional<User> findSessionUser(std::string_view tokenHash) = 0;
  virtual void deleteSession(std::string_view tokenHash) = 0;
};

}  // namespace tovani
