/*
 * Turns a relay request into one blocking libcurl transfer and returns the final status and
 * repaired text, or throws CloudRelayError with a prefix for the stage that failed. perform()
 * makes a fresh handle for each call, so concurrent calls share just the root, the limits and the
 * atomic stopping flag. That flag is read once before the set-up and then by the progress
 * callback, which is how stop() on another thread reaches a running transfer.
 */
#include "relay/cloud_relay.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "common/utf8.h"
#include "relay/cloud_address.h"
#include "relay/proxy_choice.h"

namespace tovani {
namespace {

constexpr std::string_view kClientFailed = "创建云端网络客户端失败：";
constexpr std::string_view kBadMethod = "请求方法无效：";
constexpr std::string_view kNetworkFailed = "云端网络请求失败：";
constexpr std::string_view kReadFailed = "读取云端响应失败：";

[[noreturn]] void fail(std::string_view prefix, std::string_view description) {
  throw CloudRelayError(std::string(prefix) + std::string(description));
}

// User pointer of both callbacks. It lives on the stack of perform(), and `stopping` points into
// the relay, so the relay must outlive the transfer.
struct Exchange {
  const std::atomic<bool>* stopping = nullptr;
  std::string body;
};

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  // libcurl delivers a body in pieces, hence the append. Returning a count other than the one
  // offered would abort the transfer.
  static_cast<Exchange*>(user)->body.append(data, size * count);
  return size * count;
}

// Called about once a second even while nothing moves, which is what lets
// stop() end an exchange that waits on a silent service.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes curl_easy_perform() return an error, which then takes the ordinary
  // failure path.
  return static_cast<Exchange*>(user)->stopping->load() ? 1 : 0;
}

// Whether any request bytes left for the service (on the first or a
// redirected request): from then on the service may have carried it out.
bool requestWentOut(CURL* curl) {
  long sent = 0;
  return curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &sent) == CURLE_OK && sent > 0;
}

struct CurlHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialiseCurlOnce() {
  // The local static runs the global set-up once even when several workers arrive together. A
  // failed result is kept, so later calls throw as well.
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (result != CURLE_OK) fail(kClientFailed, curl_easy_strerror(result));
}

}  // namespace

bool isHttpMethodToken(std::string_view method) {
  constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  if (method.empty()) return false;
  for (unsigned char c : method) {
    if (!std::isalnum(c) && kSymbols.find(static_cast<char>(c)) == std::string_view::npos) return false;
  }
  return true;
}

CloudRelay::CloudRelay(std::string apiRoot, RelayLimits limits) : apiRoot_(std::move(apiRoot)), limits_(limits) {}

CloudResponse CloudRelay::perform(const CloudRequest& request) const {
  if (stopping_) fail(kNetworkFailed, "the application is closing");
  const std::string address = cloudAddress(apiRoot_, request.path);

  initialiseCurlOnce();
  std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
  if (!handle) fail(kClientFailed, "libcurl could not create a handle");
  CURL* curl = handle.get();
  char errorText[CURL_ERROR_SIZE] = {};
  const ProxyChoice proxy = chooseProxy(address, [](const char* name) { return std::getenv(name); });
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // Keeps libcurl from using signals for time-outs; they act on the whole process, while exchanges
  // run on several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // libcurl copies string options, so the temporary may end with this statement.
  curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(kRelayUserAgent).c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // An explicit (possibly empty) proxy stops libcurl reading http_proxy itself.
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.proxy.c_str());
  if (!proxy.noProxy.empty()) curl_easy_setopt(curl, CURLOPT_NOPROXY, proxy.noProxy.c_str());

  if (!isHttpMethodToken(request.method)) fail(kBadMethod, "\"" + request.method + "\" is not an HTTP method token");

  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    // On failure the old list is untouched and still owned by `headers`, so the throw leaks
    // nothing.
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) fail(kClientFailed, "out of memory");
    // The grown list begins with the old head. Without release() first, reset() would free the
    // very nodes it was just given.
    headers.release();
    headers.reset(grown);
  };
  // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
  addHeader("Expect:");
  if (request.authorization && !request.authorization->empty()) addHeader("Authorization: " + *request.authorization);
  if (request.idempotencyKey && !request.idempotencyKey->empty()) {
    addHeader("Idempotency-Key: " + *request.idempotencyKey);
  }
  // An empty string still counts as a body: it sends the Content-Type and zero bytes.
  if (request.body) {
    addHeader("Content-Type: application/json");
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise it would
    // measure up to the first NUL.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body->c_str());
    // The body options already select POST; this replaces just the method word that is sent.
    if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    // Tells libcurl that no body follows; HEAD as a mere custom method would leave it waiting for
    // one.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

  Exchange exchange{.stopping = &stopping_};
  // Progress calls are off by default, and without them stop() could not end a silent transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);

  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    const std::string description = *errorText ? errorText : curl_easy_strerror(result);
    // A failure after the request went out (a lost connection, the time-out
    // while the service works) is a lost answer, not an unsent request.
    fail(requestWentOut(curl) ? kReadFailed : kNetworkFailed, description);
  }
  CloudResponse response;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = repairUtf8(exchange.body);
  return response;
}

}  // namespace tovani
