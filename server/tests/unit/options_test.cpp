/*
 * Checks how command-line flags and environment variables become the server's options. The parse
 * helper replaces the real environment with a map, so the results do not depend on the machine
 * running the tests. A bad value does not throw but fills the error field of the result, which is
 * why the success cases assert an empty error before they look at the options. Where a flag and a
 * variable set the same option, the flag wins.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/options.h"

namespace tovani {
namespace {

// Passes the map to parseOptions as a lookup function; a name missing from the map yields nullopt,
// the same as an unset variable.
ParsedOptions parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
  return parseOptions(args, [&env](const std::string& name) -> std::optional<std::string> {
    const auto found = env.find(name);
    return found == env.end() ? std::nullopt : std::optional(found->second);
  });
}

TEST(OptionsTest, DefaultsFlagsAndEnvironment) {
  const auto defaults = parse({});
  EXPECT_EQ(defaults.options.host, "127.0.0.1");
  EXPECT_EQ(defaults.options.port, 3210);
  EXPECT_EQ(defaults.options.dataDir, "./data");

  const auto fromFlags = parse({"--listen", "0.0.0.0:8080", "--data=/tmp/d", "--provider-url", "http://p/v1",
                                "--allow-origin", "http://a", "--allow-origin=http://b"});
  ASSERT_EQ(fromFlags.error, "");
  EXPECT_EQ(fromFlags.options.host, "0.0.0.0");
  EXPECT_EQ(fromFlags.options.port, 8080);
  EXPECT_EQ(fromFlags.options.dataDir, "/tmp/d");
  EXPECT_EQ(fromFlags.options.providerUrl, "http://p/v1");
  EXPECT_EQ(fromFlags.options.allowedOrigins, (std::vector<std::string>{"http://a", "http://b"}));

  // A list variable is split at commas, and the space after a comma is dropped.
  const auto fromEnv = parse({"--data", "/flag"}, {{"TOVANI_DATA", "/env"}, {"TOVANI_ALLOW_ORIGINS", "http://x, http://y"},
                                                   {"TOVANI_MAX_BODY_MB", "2"}});
  EXPECT_EQ(fromEnv.options.dataDir, "/flag");  // the flag wins
  EXPECT_EQ(fromEnv.options.allowedOrigins, (std::vector<std::string>{"http://x", "http://y"}));
  // Sizes are given in MB and kept in bytes: 2 becomes 2097152.
  EXPECT_EQ(fromEnv.options.maxBodyBytes, 2u * 1024 * 1024);
}

TEST(OptionsTest, LimitsAndSessionTimes) {
  const auto defaults = parse({}).options;
  EXPECT_EQ(defaults.sessionIdle, std::chrono::days(30));
  EXPECT_EQ(defaults.sessionLifetime, std::chrono::days(90));
  EXPECT_EQ(defaults.requestTimeout, std::chrono::seconds(15));

  // Times are plain seconds and may be fractions: 43200 is 12 hours and 0.5 becomes 500
  // milliseconds. The variable's 604800, a week, loses to the flag.
  const auto set = parse({"--session-idle", "43200", "--session-lifetime=2", "--request-timeout", "0.5",
                          "--max-connections", "64", "--max-inflight-mb", "8", "--registrations-per-hour", "5",
                          "--trusted-proxy", "10.0.0.1"},
                         {{"TOVANI_TRUSTED_PROXIES", "10.0.0.2, 10.0.0.3"}, {"TOVANI_SESSION_IDLE", "604800"}});
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.options.sessionIdle, std::chrono::hours(12));  // the flag wins
  EXPECT_EQ(set.options.sessionLifetime, std::chrono::seconds(2));
  EXPECT_EQ(set.options.requestTimeout, std::chrono::milliseconds(500));
  EXPECT_EQ(set.options.maxConnections, 64u);
  EXPECT_EQ(set.options.bodyBudgetBytes, 8u * 1024 * 1024);
  EXPECT_EQ(set.options.registrationsPerHour, 5u);
  // The flag replaces the variable's list instead of adding to it; with no flag, as in the next
  // check, the two addresses of the variable apply.
  EXPECT_EQ(set.options.trustedProxies, (std::vector<std::string>{"10.0.0.1"}));
  EXPECT_EQ(parse({}, {{"TOVANI_TRUSTED_PROXIES", "10.0.0.2, 10.0.0.3"}}).options.trustedProxies,
            (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));
}

TEST(OptionsTest, ProviderLimitsAndThreadsAreReadInSeconds) {
  const auto defaults = parse({});
  EXPECT_EQ(defaults.options.providerConnectTimeout, std::chrono::seconds(10));
  EXPECT_EQ(defaults.options.videoPollInterval, std::chrono::seconds(1));

  const auto set = parse({"--provider-idle-timeout", "0.5", "--provider-deadline=20", "--ai-workers", "2"},
                         {{"TOVANI_VIDEO_POLL_INTERVAL", "0.05"}, {"TOVANI_PUBLIC_URL", "https://studio.example"}});
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.options.providerIdleTimeout, std::chrono::milliseconds(500));
  EXPECT_EQ(set.options.providerDeadline, std::chrono::seconds(20));
  EXPECT_EQ(set.options.aiWorkerThreads, 2u);
  EXPECT_EQ(set.options.videoPollInterval, std::chrono::milliseconds(50));
  EXPECT_EQ(ownOrigins(set.options),
            (std::vector<std::string>{"http://127.0.0.1:3210", "http://localhost:3210", "https://studio.example"}));
}

TEST(OptionsTest, RefusesBadValues) {
  // The rows cover a missing port, a port above 65535, a flag without its value, an unknown flag,
  // zero where something positive is needed, text that is not a number, a unit suffix and a time
  // that is too long.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--listen", "nohost"},
                                                                {"--listen", "h:99999"},
                                                                {"--listen"},
                                                                {"--bogus", "1"},
                                                                {"--max-body-mb", "0"},
                                                                {"--ai-workers", "0"},
                                                                {"--provider-deadline", "0"},
                                                                {"--provider-first-byte-timeout", "soon"},
                                                                {"--session-idle", "0"},
                                                                {"--session-idle", "30d"},
                                                                {"--request-timeout", "100000"},
                                                                {"--max-connections", "0"},
                                                                {"--registrations-per-hour", "-1"}}) {
    // The "--listen" row has a single element, so the label must check the size before it reads
    // args[1].
    EXPECT_NE(parse(args).error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  EXPECT_TRUE(parse({"--help"}).showHelp);
  EXPECT_NE(helpText().find("TOVANI_PROVIDER_URL"), std::string::npos);
}

TEST(OptionsTest, SharedDatabaseNeedsASharedSecret) {
  const auto alone = parse({});
  EXPECT_EQ(alone.options.databaseUrl, "");  // SQLite in the data directory
  // With no --media flag the folder lies under the data directory; the shared setup below names
  // its own.
  EXPECT_EQ(mediaFolderOf(alone.options), "./data/media");

  // This setup is accepted because the variable names a secret key file; the same kind of database
  // without one is refused below, and the error must name the missing flag.
  const auto shared = parse({"--database", "postgresql:///tovani?host=/run/pg", "--media", "/srv/media",
                             "--task-lease", "5"},
                            {{"TOVANI_SECRET_KEY_FILE", "/srv/secret.key"}, {"TOVANI_DATABASE_POOL", "4"}});
  ASSERT_EQ(shared.error, "");
  EXPECT_EQ(shared.options.databaseUrl, "postgresql:///tovani?host=/run/pg");
  EXPECT_EQ(shared.options.databasePool, 4u);
  EXPECT_EQ(shared.options.secretKeyFile, "/srv/secret.key");
  EXPECT_EQ(mediaFolderOf(shared.options), "/srv/media");
  EXPECT_EQ(shared.options.taskLease, std::chrono::seconds(5));

  // A secret made by each instance would seal keys the others cannot open.
  EXPECT_NE(parse({"--database", "postgres://db/tovani"}).error.find("--secret-key-file"), std::string::npos);
  const auto withPassword = parse({"--database", "mysql://user:hunter2@db/tovani"});
  EXPECT_NE(withPassword.error, "");
  EXPECT_EQ(withPassword.error.find("hunter2"), std::string::npos);  // never repeated: it may carry a password
  // A pool of zero connections could serve no query.
  EXPECT_NE(parse({"--database-pool", "0"}).error, "");
}

}  // namespace
}  // namespace tovani
