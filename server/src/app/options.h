#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovani {

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 3210;
  std::string dataDir = "./data";
  std::string webRoot;       // empty: no front end is served
  std::string providerUrl;   // OpenAI-compatible base address, e.g. https://relay.example/v1
  std::string publicUrl;     // the address users reach the service at, when it is not the listen address
  std::vector<std::string> allowedOrigins;  // in addition to the built-in ones
  std::uint64_t maxBodyBytes = 256ull * 1024 * 1024;
  unsigned workerThreads = 8;
  // What abuse may cost: connections, request bodies held at once, slow clients.
  std::size_t maxConnections = 512;
  std::uint64_t bodyBudgetBytes = 512ull * 1024 * 1024;
  std::chrono::milliseconds requestTimeout{15'000};
  std::vector<std::string> trustedProxies;  // their X-Forwarded-For names the client
  unsigned registrationsPerHour = 20;       // new accounts from one client address
  // A session ends when unused for the idle time, and in any case after its lifetime.
  std::chrono::milliseconds sessionIdle = std::chrono::days(30);
  std::chrono::milliseconds sessionLifetime = std::chrono::days(90);
  unsigned aiWorkerThreads = 32;
  // Limits on the provider, phase by phase; the deadline covers one request with all its backup models.
  std::chrono::milliseconds providerConnectTimeout{10'000};
  std::chrono::milliseconds providerFirstByteTimeout{180'000};
  std::chrono::milliseconds providerIdleTimeout{90'000};
  std::chrono::milliseconds providerDeadline{300'000};
  std::chrono::milliseconds videoPollInterval{1'000};
  // Empty: SQLite in the data directory. A postgres:// address: a database
  // that several instances share.
  std::string databaseUrl;
  unsigned databasePool = 16;  // PostgreSQL connections of this instance
  std::string secretKeyFile;   // empty: one made in the data directory on first start
  std::string mediaDir;        // empty: the data directory's media folder
  // How long a claimed generation task waits for its instance to renew the
  // claim before another instance takes it over.
  std::chrono::milliseconds taskLease{30'000};
};

struct ParsedOptions {
  ServerOptions options;
  bool showHelp = false;
  std::string error;  // non-empty when the command line or environment is unusable
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// Flags win over their environment variables; both are listed by helpText().
ParsedOptions parseOptions(const std::vector<std::string>& args, const EnvironmentLookup& env);
std::string helpText();

// Whether the database address names PostgreSQL.
bool isPostgresUrl(std::string_view url);
// The media folder the options name, the data directory's by default.
std::string mediaFolderOf(const ServerOptions& options);

// The origins a browser page may call the service from, whatever was configured.
std::vector<std::string> builtInOrigins(const ServerOptions& options);

// The addresses the service itself is reached at: its listen address and the
// public address, when one is configured.
std::vector<std::string> ownOrigins(const ServerOptions& options);

}  // namespace tovani
