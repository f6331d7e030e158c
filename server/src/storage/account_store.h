#pragma once

#include <optional>
#include <string_view>

#include "storage/records.h"

namespace tovani {

// Users and their sessions. Sessions are known only by the hash of their token.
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

  virtual void createSession(std::string_view tokenHash, std::string_view userId) = 0;
  virtual std::optional<User> findSessionUser(std::string_view tokenHash) = 0;
  virtual void deleteSession(std::string_view tokenHash) = 0;
};

}  // namespace tovani
