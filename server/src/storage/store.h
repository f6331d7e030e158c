#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

namespace tovani {

// Everything the handlers keep goes through this interface, so another
// database can stand behind it without touching them. Methods are safe to call
// from several threads at once; each one is atomic.
class Store {
 public:
  virtual ~Store() = default;

  // Accounts. The first account ever created gets the role "admin".
  // Returns nullopt when the e-mail key is taken.
  virtual std::optional<User> createUser(const NewUser& user) = 0;
  virtual std::optional<User> findUserByEmailKey(std::string_view emailKey) = 0;
  virtual std::optional<User> findUserById(std::string_view userId) = 0;
  // Sets the new hash and ends every session of the user except keepTokenHash.
  virtual void changePassword(std::string_view userId, std::string_view passwordHash,
                              std::string_view keepTokenHash) = 0;

  // Sessions are known only by the hash of their token.
  virtual void createSession(std::string_view tokenHash, std::string_view userId) = 0;
  virtual std::optional<User> findSessionUser(std::string_view tokenHash) = 0;
  virtual void deleteSession(std::string_view tokenHash) = 0;

  // Projects are only ever reached through their owner.
  virtual std::vector<Project> listProjects(std::string_view ownerId) = 0;
  virtual Project createProject(std::string_view ownerId, const NewProject& project) = 0;
  virtual std::optional<Project> findProject(std::string_view ownerId, std::string_view projectId) = 0;
};

}  // namespace tovani
