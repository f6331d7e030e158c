/*
 * Gives a test its own PostgreSQL database when the environment names a cluster, and otherwise
 * leaves the options empty. The constructor creates the database through the cluster's own
 * address, writes the new address beside the data directory and a key file inside it, then
 * collects the options for a service. The stored name doubles as the mark that there is something
 * to drop.
 */
#include "support/test_backend.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tovani::testing {
namespace {

// Needs postgres() to have returned true first, because a path cannot be built from a null link.
std::string clusterUrl() {
  const char* link = std::getenv("TOVANI_TEST_POSTGRES");
  std::ifstream file(std::filesystem::path(link) / "url");
  std::string url;
  if (!std::getline(file, url) || url.empty()) throw std::runtime_error(std::string("no cluster address in ") + link);
  return url;
}

// The cluster's address with another database name in it.
std::string urlOf(const std::string& database) {
  const std::string url = clusterUrl();
  const auto path = url.find("///");
  const auto query = url.find('?');
  return url.substr(0, path + 3) + database + url.substr(query);
}

void run(const std::string& sql) {
  PGconn* conn = PQconnectdb(clusterUrl().c_str());
  PGresult* result = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  // Copied before PQfinish, which frees the text PQerrorMessage points to.
  const std::string message = PQerrorMessage(conn);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("postgres: " + message + " in: " + sql);
}

std::string randomName() {
  std::random_device random;
  std::string name = "test_";
  // Lower-case letters, digits and an underscore need no quoting in the SQL.
  for (int i = 0; i < 16; ++i) name += "0123456789abcdef"[random() % 16];
  return name;
}

}  // namespace

bool TestBackend::postgres() {
  const char* link = std::getenv("TOVANI_TEST_POSTGRES");
  return link && *link;
}

std::filesystem::path TestBackend::urlFileFor(const std::filesystem::path& dataDir) {
  return dataDir.parent_path() / "database-url";
}

TestBackend::TestBackend(const std::filesystem::path& root) {
  if (!postgres()) return;
  name_ = randomName();
  run("CREATE DATABASE " + name_);
  const std::string url = urlOf(name_);
  std::ofstream(urlFileFor(root / "data")) << url;
  std::filesystem::create_directories(root / "data");
  const auto keyFile = root / "data" / "provider-secret.key";
  {
    // The inner block closes the stream, so the bytes are on disk before anything reads the file.
    std::ofstream key(keyFile, std::ios::binary);
    std::random_device random;
    for (int i = 0; i < 32; ++i) key.put(static_cast<char>(random() & 0xff));
  }
  // The service refuses a shared secret that other users can read.
  std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  args_ = {"--database", url, "--secret-key-file", keyFile.string()};
}

TestBackend::~TestBackend() {
  if (name_.empty()) return;
  try {
    run("DROP DATABASE " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster goes away at the end of the run, with whatever is left in it.
  }
}

}  // namespace tovani::testing
