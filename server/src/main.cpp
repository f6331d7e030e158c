#include <curl/curl.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/api_routes.h"
#include "app/options.h"
#include "assets/media_folder.h"
#include "http/server.h"
#include "media/media_files.h"
#include "provider/key_sealer.h"
#include "tasks/generation_job.h"
#include "tasks/task_runner.h"
#include "storage/open_storage.h"

namespace {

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
  ServerOptions options = parsed.options;
  try {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not be initialised");
    std::filesystem::create_directories(options.dataDir);
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    const auto storage = openStorage(options);
    LoginThrottle loginThrottle(storage->store().loginAttempts);
    const KeySealer keySealer =
        options.secretKeyFile.empty()
            ? KeySealer::fromKeyFile(std::filesystem::path(options.dataDir) / "provider-secret.key")
            : KeySealer::fromExistingKeyFile(options.secretKeyFile);
    TaskRunner taskRunner(storage->store().tasks, {.lease = options.taskLease});
    AppContext context{options, storage->store(), loginThrottle, keySealer, taskRunner};
    Router api;
    addApiRoutes(api, context);

    HttpServer server({options.host, options.port, options.maxBodyBytes, options.workerThreads, options.aiWorkerThreads},
                      api);
    // The origin list needs the real port when a free one was picked.
    options.port = server.port();
    auto origins = builtInOrigins(options);
    origins.insert(origins.end(), options.allowedOrigins.begin(), options.allowedOrigins.end());
    server.allowOrigins(std::move(origins));
    const MediaFolder media(options);
    server.mount("/media/", [folder = media.path()](Request& request) { return serveMedia(folder, request); });
    if (!options.webRoot.empty() && std::filesystem::is_directory(options.webRoot)) {
      server.serveSite(StaticSite(options.webRoot));
    }
    // Tasks the last run left unfinished are claimed again as soon as the threads start.
    taskRunner.start([&context](const GenerationTask& claimed) { runGenerationTask(context, claimed); });
    std::cout << "tovani-server listening on http://" << options.host << ":" << server.port() << std::endl;
    server.run(2);
    taskRunner.stop();
    std::cout << "tovani-server stopped" << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "tovani-server: " << error.what() << std::endl;
    return 1;
  }
}
