/*
 * Turns environment variables and command-line arguments into one ServerOptions, and derives the
 * media folder and the service's origins from the result. parseOptions makes two passes through
 * the same apply step, environment first and flags second, so a flag overwrites what the
 * environment set. kOptions decides which names exist and feeds the help text, while apply and
 * kDurations decide how a value is checked and stored; a new option needs an entry in kOptions and
 * handling in one of the other two. The first bad value ends parsing with a message in `error`.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "util/text.h"

namespace tovani {
namespace {

// One row of the option table; `argument` and `description` serve the help text alone, while
// `flag` is also the key that apply goes by.
struct OptionSpec {
  const char* flag;
  const char* env;
  const char* argument;
  const char* description;
};

// Rows are read from the environment and printed in this order. The defaults quoted in the
// descriptions are plain text, so they must be changed together with the initial values in
// ServerOptions.
constexpr OptionSpec kOptions[] = {
    {"--listen", "TOVANI_LISTEN", "HOST:PORT", "address to listen on (default 127.0.0.1:3210; port 0 picks a free one)"},
    {"--data", "TOVANI_DATA", "DIR", "data directory: database, media, secret key (default ./data)"},
    {"--web-root", "TOVANI_WEB_ROOT", "DIR", "built front end served at / (default ./dist when it exists)"},
    {"--provider-url", "TOVANI_PROVIDER_URL", "URL", "OpenAI-compatible base address of the AI provider"},
    {"--allow-origin", "TOVANI_ALLOW_ORIGINS", "ORIGIN", "extra browser origin allowed by CORS (repeatable; env: comma-separated)"},
    {"--max-body-mb", "TOVANI_MAX_BODY_MB", "N", "largest accepted request body in MiB (default 256)"},
    {"--public-url", "TOVANI_PUBLIC_URL", "URL", "address users reach the service at, if not the listen address"},
    {"--workers", "TOVANI_WORKERS", "N", "threads for short requests (default 8)"},
    {"--ai-workers", "TOVANI_AI_WORKERS", "N", "threads for model calls and streamed answers (default 32)"},
    {"--provider-connect-timeout", "TOVANI_PROVIDER_CONNECT_TIMEOUT", "SECONDS",
     "longest wait to connect to the provider (default 10)"},
    {"--provider-first-byte-timeout", "TOVANI_PROVIDER_FIRST_BYTE_TIMEOUT", "SECONDS",
     "longest wait for the provider to start answering (default 180)"},
    {"--provider-idle-timeout", "TOVANI_PROVIDER_IDLE_TIMEOUT", "SECONDS",
     "longest silence inside an answer (default 90)"},
    {"--provider-deadline", "TOVANI_PROVIDER_DEADLINE", "SECONDS",
     "longest wait for one answer, backup models included (default 300)"},
    {"--video-poll-interval", "TOVANI_VIDEO_POLL_INTERVAL", "SECONDS",
     "pause between looks at a video job of the provider (default 1)"},
    {"--database", "TOVANI_DATABASE", "URL",
     "postgres://... database shared by several instances (default: SQLite in the data directory)"},
    {"--database-pool", "TOVANI_DATABASE_POOL", "N", "PostgreSQL connections of this instance (default 16)"},
    {"--secret-key-file", "TOVANI_SECRET_KEY_FILE", "FILE",
     "secret that seals provider API keys, the same file for every instance; required with --database "
     "(default DATA/provider-secret.key, made on first start)"},
    {"--media", "TOVANI_MEDIA", "DIR", "media folder, shared by every instance (default DATA/media)"},
    {"--task-lease", "TOVANI_TASK_LEASE", "SECONDS",
     "how long a generation task waits for its instance before another one takes it over (default 30)"},
    {"--max-connections", "TOVANI_MAX_CONNECTIONS", "N", "open connections served at once (default 512)"},
    {"--max-inflight-mb", "TOVANI_MAX_INFLIGHT_MB", "N", "request bodies held in memory at once, in MiB (default 512)"},
    {"--request-timeout", "TOVANI_REQUEST_TIMEOUT", "SECONDS",
     "longest wait for a request's head, and for each piece of its body (default 15)"},
    {"--trusted-proxy", "TOVANI_TRUSTED_PROXIES", "ADDR",
     "reverse proxy whose X-Forwarded-For is believed (repeatable; env: comma-separated)"},
    {"--registrations-per-hour", "TOVANI_REGISTRATIONS_PER_HOUR", "N",
     "new accounts one client address may create an hour (default 20)"},
    {"--session-idle", "TOVANI_SESSION_IDLE", "SECONDS", "a session unused this long ends (default 2592000, 30 days)"},
    {"--session-lifetime", "TOVANI_SESSION_LIFETIME", "SECONDS",
     "a session ends this long after sign-in (default 7776000, 90 days)"},
};

// Flags that may be given several times; from the environment, comma-separated.
bool isListOption(std::string_view flag) { return flag == "--allow-origin" || flag == "--trusted-proxy"; }

// Splits at the last colon, so a host may contain colons itself: "[::1]:80" gives host "[::1]" and
// port 80. An empty host or port is refused, while port 0 is accepted. Nothing is written to the
// options until the whole text has passed.
bool parseListen(std::string_view text, ServerOptions& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  unsigned port = 0;
  const auto portText = text.substr(colon + 1);
  auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // from_chars stops at the first character that is no digit, so "80x" parses as 80; comparing
  // `end` with the end of the text is what refuses it.
  if (ec != std::errc() || end != portText.data() + portText.size() || port > 65535) return false;
  options.host = std::string(text.substr(0, colon));
  options.port = static_cast<std::uint16_t>(port);
  return true;
}

// Accepts plain decimal digits only: a sign, a space or a trailing letter fails, and so does a
// number beyond 64 bits. The text "0" returns false but has by then been written to `out`, so
// callers parse into a local and copy it once the check has passed.
bool parsePositive(std::string_view text, std::uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// In seconds, the unit in which parseSeconds compares its upper limit.
constexpr double kDay = 86400;

// Seconds, fractions allowed ("0.5"), between a millisecond and `most`.
bool parseSeconds(std::string_view text, std::chrono::milliseconds& out, double most) {
  double seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Written as a negated range because from_chars also reads "nan" and "inf": each comparison with
  // NaN is false, so the negation refuses it, where testing for too small or too large would let
  // it through.
  if (ec != std::errc() || end != text.data() + text.size() || !(seconds >= 0.001 && seconds <= most)) return false;
  // The cast drops what is left below a millisecond: "1.5" becomes 1500 ms and "0.0015" becomes 1
  // ms. The lower limit above keeps the result from reaching zero.
  out = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
  return true;
}

// Ties a flag to the ServerOptions field it fills through a pointer to member, so one loop in
// apply can serve all durations.
struct DurationOption {
  std::string_view flag;
  std::chrono::milliseconds ServerOptions::*field;
  // The upper limit for entries that name none, which is one day.
  double mostSeconds = kDay;
};

// Flags listed here have no branch of their own in apply. Each must be spelled exactly as in
// kOptions, since a mismatch would leave the value unread and raise no error. The two session
// entries raise the limit to ten years of 365 days, as their defaults of 30 and 90 days already
// exceed one day.
constexpr DurationOption kDurations[] = {
    {"--provider-connect-timeout", &ServerOptions::providerConnectTimeout},
    {"--provider-first-byte-timeout", &ServerOptions::providerFirstByteTimeout},
    {"--provider-idle-timeout", &ServerOptions::providerIdleTimeout},
    {"--provider-deadline", &ServerOptions::providerDeadline},
    {"--video-poll-interval", &ServerOptions::videoPollInterval},
    {"--task-lease", &ServerOptions::taskLease},
    {"--request-timeout", &ServerOptions::requestTimeout},
    {"--session-idle", &ServerOptions::sessionIdle, 10 * 365 * kDay},
    {"--session-lifetime", &ServerOptions::sessionLifetime, 10 * 365 * kDay},
};

// Accepts 1 up to and including `most`; the limit is compared only after the text has parsed.
bool parseCount(std::string_view text, std::uint64_t most, std::uint64_t& out) {
  return parsePositive(text, out) && out <= most;
}

// A command-line value is added whole, commas included, because the flag can be repeated instead.
// An environment value is split at commas, trimmed, and stripped of empty items: "a, ,b" adds "a"
// and "b".
void appendList(std::vector<std::string>& list, const std::string& value, bool fromEnvironment) {
  if (!fromEnvironment) {
    list.push_back(value);
    return;
  }
  std::string_view rest = value;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    // Without a further comma, `comma` is npos and substr takes all that remains, so the last item
    // needs no separate handling.
    const auto item = trim(rest.substr(0, comma));
    if (!item.empty()) list.emplace_back(item);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
}

// Accepts 1 to 256 threads and leaves `out` untouched otherwise, so the narrowing cast cannot lose
// digits.
bool parseThreads(std::string_view text, unsigned& out) {
  std::uint64_t threads = 0;
  if (!parsePositive(text, threads) || threads > 256) return false;
  out = static_cast<unsigned>(threads);
  return true;
}

// Applies one option value; returns an error text or "".
std::string apply(std::string_view flag, const std::string& value, ServerOptions& options,
                  bool fromEnvironment) {
  // Callers pass only flags found in kOptions: an unknown one would match nothing below and return
  // "" as if it had been applied. Branches that take a path or address store it unchecked, except
  // for --database.
  if (flag == "--listen") {
    if (!parseListen(value, options)) return "invalid --listen value: " + value;
  } else if (flag == "--data") {
    options.dataDir = value;
  } else if (flag == "--web-root") {
    options.webRoot = value;
  } else if (flag == "--provider-url") {
    options.providerUrl = value;
  } else if (flag == "--allow-origin") {
    appendList(options.allowedOrigins, value, fromEnvironment);
  } else if (flag == "--trusted-proxy") {
    appendList(options.trustedProxies, value, fromEnvironment);
  } else if (flag == "--max-body-mb") {
    std::uint64_t megabytes = 0;
    if (!parsePositive(value, megabytes) || megabytes > 4096) return "invalid --max-body-mb value: " + value;
    // The limit above keeps the product in range: 4096 MiB is 4294967296 bytes, one more than 32
    // bits can hold, hence the 64-bit count.
    options.maxBodyBytes = megabytes * 1024 * 1024;
  } else if (flag == "--public-url") {
    options.publicUrl = value;
  } else if (flag == "--workers") {
    if (!parseThreads(value, options.workerThreads)) return "invalid --workers value: " + value;
  } else if (flag == "--ai-workers") {
    if (!parseThreads(value, options.aiWorkerThreads)) return "invalid --ai-workers value: " + value;
  } else if (flag == "--database") {
    // Not repeated in the message: the address may carry a password.
    if (!isPostgresUrl(value)) return "invalid --database value: give a postgres:// or postgresql:// address";
    options.databaseUrl = value;
  } else if (flag == "--database-pool") {
    std::uint64_t size = 0;
    if (!parsePositive(value, size) || size > 1000) return "invalid --database-pool value: " + value;
    options.databasePool = static_cast<unsigned>(size);
  } else if (flag == "--secret-key-file") {
    options.secretKeyFile = value;
  } else if (flag == "--media") {
    options.mediaDir = value;
  } else if (flag == "--max-connections") {
    std::uint64_t connections = 0;
    if (!parseCount(value, 100000, connections)) return "invalid --max-connections value: " + value;
    options.maxConnections = static_cast<std::size_t>(connections);
  } else if (flag == "--max-inflight-mb") {
    std::uint64_t megabytes = 0;
    if (!parseCount(value, 65536, megabytes)) return "invalid --max-inflight-mb value: " + value;
    // At most 65536 MiB, which is 68719476736 bytes and far within 64 bits.
    options.bodyBudgetBytes = megabytes * 1024 * 1024;
  } else if (flag == "--registrations-per-hour") {
    std::uint64_t count = 0;
    if (!parseCount(value, 1000000, count)) return "invalid --registrations-per-hour value: " + value;
    options.registrationsPerHour = static_cast<unsigned>(count);
  }
  // Reached by every flag that did not fail above; those already handled match no entry here and
  // fall through to the empty text that means success.
  for (const auto& duration : kDurations) {
    if (flag == duration.flag && !parseSeconds(value, options.*duration.field, duration.mostSeconds)) {
      return "invalid " + std::string(flag) + " value: " + value;
    }
  }
  return "";
}

// The result points into the static table, so it stays valid; null means the flag is unknown.
const OptionSpec* findOption(std::string_view flag) {
  for (const auto& option : kOptions) {
    if (flag == option.flag) return &option;
  }
  return nullptr;
}

}  // namespace

// Neither a bad value nor a missing one throws: callers look at `showHelp` and `error` before
// using the options, which may be only partly filled when either is set.
ParsedOptions parseOptions(const std::vector<std::string>& args, const EnvironmentLookup& env) {
  ParsedOptions parsed;
  ServerOptions& options = parsed.options;
  // Set before both passes, so that the environment or a flag can replace it. The path is relative
  // to the working directory.
  if (std::filesystem::is_directory("dist")) options.webRoot = "dist";

  for (const auto& option : kOptions) {
    // A variable that is set but empty counts as not set, so it cannot blank out a default.
    if (auto value = env(option.env); value && !value->empty()) {
      if (auto error = apply(option.flag, *value, options, true); !error.empty()) {
        // Names the variable, since the message from apply mentions only the flag, which the user
        // may never have typed.
        parsed.error = error + " (from " + option.env + ")";
        return parsed;
      }
    }
  }

  // The list flags already met on the command line, each held once.
  std::vector<std::string> listsFromFlags;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    // Ends parsing at once, so arguments after it are not examined.
    if (flag == "--help" || flag == "-h") {
      parsed.showHelp = true;
      return parsed;
    }
    std::string value;
    bool hasValue = false;
    // Splits "--flag=value" at the first equals sign, so the value may contain more of them:
    // "--data=a=b" gives the flag "--data" and the value "a=b". With "--data=" the value counts as
    // given, though empty, and the next argument is not consumed.
    if (const auto eq = flag.find('='); startsWith(flag, "--") && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      hasValue = true;
    }
    // Looked up after the split, so that "--data=x" is searched for as "--data", and before a
    // value is taken, so that an unknown flag is reported as such even when it comes last.
    if (!findOption(flag)) {
      parsed.error = "unknown option: " + flag;
      return parsed;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        parsed.error = "missing value for " + flag;
        return parsed;
      }
      // Advances `i` past the value, so the loop does not read it as a flag. The argument is taken
      // as it stands, even when it begins with dashes.
      value = args[++i];
    }
    // Lists given on the command line replace those from the environment.
    if (isListOption(flag) && std::find(listsFromFlags.begin(), listsFromFlags.end(), flag) == listsFromFlags.end()) {
      (flag == "--allow-origin" ? options.allowedOrigins : options.trustedProxies).clear();
      // Remembered so that the list is cleared only on the first use. With "x" from the
      // environment and then the flag given with "a" and with "b", the list ends as "a", "b".
      listsFromFlags.push_back(flag);
    }
    if (auto error = apply(flag, value, options, false); !error.empty()) {
      parsed.error = error;
      return parsed;
    }
  }
  // A secret made by each instance on its own would seal keys that the others cannot open.
  if (!options.databaseUrl.empty() && options.secretKeyFile.empty()) {
    // Checked after both passes, because either setting may come from the environment while the
    // other comes from a flag.
    parsed.error =
        "--database needs --secret-key-file: every instance must seal provider keys with the same secret "
        "(a file of 32 random bytes, e.g. made with: head -c 32 /dev/urandom > FILE; chmod 600 FILE)";
  }
  return parsed;
}

std::string helpText() {
  std::ostringstream out;
  out << "Usage: tovani-server [options]\n\n"
         "The Tovani Studio service: accounts, projects, media and AI operations.\n\n"
         "Options (each also read from its environment variable):\n";
  for (const auto& option : kOptions) {
    // Descriptions begin after 28 characters: two of indent and 26 for the flag. "--data DIR" has
    // 10 characters and gets 16 spaces, while "--provider-connect-timeout SECONDS" has 34 and so
    // wraps.
    std::string left = std::string(option.flag) + " " + option.argument;
    // A flag too long for its column puts its description on the next line.
    out << "  " << left << (left.size() < 26 ? std::string(26 - left.size(), ' ') : "\n" + std::string(28, ' '))
        << option.description << "\n"
        << std::string(28, ' ') << "env " << option.env << "\n";
  }
  // Written by hand because --help takes no value and has no row in kOptions; its spacing repeats
  // the 28-character column.
  out << "  --help                    show this text\n";
  return out.str();
}

// Looks at the scheme alone; host, user and database name are left for the connection to judge.
bool isPostgresUrl(std::string_view url) {
  return startsWith(url, "postgres://") || startsWith(url, "postgresql://");
}

// With the default data directory this gives "./data/media". The folder is only named here, not
// created.
std::string mediaFolderOf(const ServerOptions& options) {
  return options.mediaDir.empty() ? (std::filesystem::path(options.dataDir) / "media").string() : options.mediaDir;
}

std::vector<std::string> builtInOrigins(const ServerOptions& options) {
  std::vector<std::string> origins = {"tovani://app"};
  const std::string port = std::to_string(options.port);
  origins.push_back("http://" + options.host + ":" + port);
  if (options.host == "127.0.0.1") origins.push_back("http://localhost:" + port);
  return origins;
}

// Leaves out `allowedOrigins`: those are other sites that may call the service, not addresses that
// serve its files.
std::vector<std::string> ownOrigins(const ServerOptions& options) {
  std::vector<std::string> origins = builtInOrigins(options);
  // The desktop window's own scheme serves its pages, none of our files.
  std::erase_if(origins, [](const std::string& origin) { return !startsWith(origin, "http"); });
  // Added after the filter, so it is kept whatever its scheme; a blank value adds nothing.
  if (!trim(options.publicUrl).empty()) origins.emplace_back(trim(options.publicUrl));
  return origins;
}

}  // namespace tovani
