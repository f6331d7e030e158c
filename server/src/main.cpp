/*
 * Takes the service from command line to shutdown: it parses options, prepares libraries and the
 * data directory, builds storage and the task runner, then wires them into the routes and the
 * server. The server refers to `api`, and its session check and the task callback refer to
 * `context`, so both must outlive the run. The exit status is 0 after help or a normal stop, 2 for
 * bad options and 1 for an exception.
 */
#include <curl/curl.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/api_routes.h"
#include "app/options.h"
#include "assets/media_folder.h"
#include "auth/auth_routes.h"
#include "auth/authenticate.h"
#include "http/server.h"
#include "media/media_files.h"
#include "provider/key_sealer.h"
#include "tasks/generation_job.h"
#include "tasks/task_runner.h"
#include "storage/open_storage.h"

namespace {

// Keeps an unset variable (nullopt) apart from one set to an empty text.
std::optional<std::string> environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tovani;
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), environment);
  if (parsed.showHelp) {
    std::cout << helpText();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "tovani-server: " << parsed.error << "\n\n" << helpText();
    return 2;
  }
  // A copy, because the data directory and the port are replaced below with their resolved values.
  ServerOptions options = parsed.options;
  // Everything the service creates (database, its journals, media) is the
  // user's alone, whatever umask it was started with.
  ::umask(077);
  try {
    // A repeated initialisation returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    // Global libcurl setup belongs before other threads exist, so it comes ahead of the server's
    // pools and the task runner.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not be initialised");
    std::filesystem::create_directories(options.dataDir);
    // The umask affects only what is newly created; a directory that already exists with mode 0755
    // is brought to 0700 here.
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // Resolved once: what lies under the data directory is found the same way for the whole run.
    options.dataDir = std::filesystem::canonical(options.dataDir).string();

    const auto storage = openStorage(options);
    LoginThrottle::Settings throttleSettings;
    throttleSettings.registrationsPerHour = options.registrationsPerHour;
    LoginThrottle loginThrottle(storage->store().loginAttempts, throttleSettings);
    const KeySealer keySealer =
        options.secretKeyFile.empty()
            ? KeySealer::fromKeyFile(std::filesystem::path(options.dataDir) / "provider-secret.key")
            : KeySealer::fromExistingKeyFile(options.secretKeyFile);
    TaskRunner taskRunner(storage->store().tasks, {.lease = options.taskLease});
    AppContext context{options, storage->store(), loginThrottle, keySealer, taskRunner};
    Router api;
    addApiRoutes(api, context);

    HttpLimits limits;
    limits.maxBodyBytes = options.maxBodyBytes;
    limits.bodyBudgetBytes = options.bodyBudgetBytes;
    limits.maxConnections = options.maxConnections;
    limits.requestTimeout = options.requestTimeout;
    // The braces fill HttpServerConfig by position, so this order must match its fields:
    // aiWorkerThreads lands in longWorkThreads.
    HttpServer server(
        {options.host, options.port, options.workerThreads, options.aiWorkerThreads, limits, options.trustedProxies}, api);
    server.addLane(kPasswordLane, passwordThreads(), kPasswordLaneCapacity, kPasswordLaneBusy);
    server.checkSessionsWith([&context](const Request& request) { return hasLiveSession(context.store, request); });
    // The origin list needs the real port when a free one was picked.
    options.port = server.port();
    auto origins = builtInOrigins(options);
    origins.insert(origins.end(), options.allowedOrigins.begin(), options.allowedOrigins.end());
    server.allowOrigins(std::move(origins));
    const MediaFolder media(options);
    // The handler owns its resolved folder path. A folder that does not exist makes canonical()
    // throw, which ends the start.
    server.mount("/media/", [folder = std::filesystem::canonical(media.path())](Request& request) {
      return serveMedia(folder, request);
    });
    // A web root that is unset or not a directory does not stop the start; the API and media are
    // then served without a site.
    if (!options.webRoot.empty() && std::filesystem::is_directory(options.webRoot)) {
      server.serveSite(StaticSite(options.webRoot));
    }
    // Tasks the last run left unfinished are claimed again as soon as the threads start.
    taskRunner.start([&context](const GenerationTask& claimed) { runGenerationTask(context, claimed); });
    std::cout << "tovani-server listening on http://" << options.host << ":" << server.port() << std::endl;
    server.run(2);
    // run() has returned, so in-flight handlers are finished and none of them meets a stopped task
    // runner.
    taskRunner.stop();
    std::cout << "tovani-server stopped" << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: " << error.what() << std::endl;
    return 1;
  }
}
