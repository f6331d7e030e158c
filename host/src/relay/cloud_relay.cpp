#include "relay/cloud_relay.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>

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

struct Exchange {
  std::string body;
  // Whether the head of the answer that is finally delivered has arrived: a
  // failure after it is a read failure, before it a network failure.
  bool finalHeadReceived = false;
  bool currentHeadRedirects = false;
  long currentStatus = 0;
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    const auto space = line.find(' ');
    exchange.currentStatus = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
    exchange.currentHeadRedirects = false;
  } else if (line.size() > 9 && (line.starts_with("Location:") || line.starts_with("location:"))) {
    exchange.currentHeadRedirects = exchange.currentStatus >= 300 && exchange.currentStatus < 400;
  } else if (line == "\r\n" || line == "\n") {
    const bool interim = exchange.currentStatus >= 100 && exchange.currentStatus < 200;
    if (!interim && !exchange.currentHeadRedirects) exchange.finalHeadReceived = true;
  }
  return size * count;
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<Exchange*>(user)->body.append(data, size * count);
  return size * count;
}

struct CurlHandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialiseCurlOnce() {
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

CloudResponse performCloudRequest(std::string_view apiRoot, const CloudRequest& request) {
  const std::string address = cloudAddress(apiRoot, request.path);

  initialiseCurlOnce();
  std::unique_ptr<CURL, CurlHandleDeleter> handle(curl_easy_init());
  if (!handle) fail(kClientFailed, "libcurl could not create a handle");
  CURL* curl = handle.get();
  char errorText[CURL_ERROR_SIZE] = {};
  const ProxyChoice proxy = chooseProxy(address, [](const char* name) { return std::getenv(name); });
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(kRelayUserAgent).c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // An explicit (possibly empty) proxy stops libcurl reading http_proxy itself.
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.proxy.c_str());
  if (!proxy.noProxy.empty()) curl_easy_setopt(curl, CURLOPT_NOPROXY, proxy.noProxy.c_str());

  if (!isHttpMethodToken(request.method)) fail(kBadMethod, "\"" + request.method + "\" is not an HTTP method token");

  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) fail(kClientFailed, "out of memory");
    headers.release();
    headers.reset(grown);
  };
  // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
  addHeader("Expect:");
  if (request.authorization && !request.authorization->empty()) addHeader("Authorization: " + *request.authorization);
  if (request.body) {
    addHeader("Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body->c_str());
    if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

  Exchange exchange;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);

  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    const std::string description = *errorText ? errorText : curl_easy_strerror(result);
    fail(exchange.finalHeadReceived ? kReadFailed : kNetworkFailed, description);
  }
  CloudResponse response;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = repairUtf8(exchange.body);
  return response;
}

}  // namespace tovani
