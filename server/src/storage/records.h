#pragma once

#include <cstdint>
#include <string>

namespace tovani {

struct User {
  std::string id;
  std::string name;
  std::string email;
  std::string role;  // "admin" or "creator"
  std::string passwordHash;
  std::string createdAt;
};

struct NewUser {
  std::string name;
  std::string email;     // as typed, trimmed
  std::string emailKey;  // normalized for uniqueness
  std::string passwordHash;
};

struct Project {
  std::string id;
  std::string ownerId;
  std::string name;
  std::string type;  // "漫剧", "小说" or "剧本"
  std::int64_t progress = 0;
  std::string createdAt;
  std::string updatedAt;
};

struct NewProject {
  std::string name;
  std::string type;
  std::int64_t progress = 0;
};

}  // namespace tovani
