/*
 * Sends single blocking HTTP requests through libcurl and gathers the status, headers and body
 * into one response. ApiClient's calls all go through send(), which adds the token, the /api
 * prefix and the source address before handing over to httpRequest(). A request that gets no
 * complete answer throws, while an HTTP error status is returned like any other for the test to
 * check. registerUser() stores the token it receives, so later calls on the same client are signed
 * in.
 */
#include "support/http_client.h"

#include <curl/curl.h>

#include <stdexcept>

namespace tovani::testing {
namespace {

// Called once per chunk, so it appends. Returning anything but the full byte count would make
// libcurl abort the transfer.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Gets one header line per call. "Content-Type: text/html\r\n" is stored as "content-type" with
// "text/html"; a line without a colon, such as "HTTP/1.1 200 OK", is skipped. When a name repeats,
// the last value wins.
std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* target) {
  const std::string line(data, size * count);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = line.substr(colon + 1);
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
  }
  return size * count;
}

}  // namespace

// Throws when the body is not valid JSON.
boost::json::value HttpResponse::json() const { return boost::json::parse(body); }

// Never throws on a malformed body, unlike json(). A body of {"error":{"message":"full"}} gives
// "full"; any other shape gives "".
std::string HttpResponse::errorMessage() const {
  boost::system::error_code ec;
  const auto value = boost::json::parse(body, ec);
  if (ec || !value.is_object()) return "";
  const auto* error = value.get_object().if_contains("error");
  if (!error || !error->is_object()) return "";
  const auto* message = error->get_object().if_contains("message");
  return message && message->is_string() ? std::string(message->get_string()) : "";
}

HttpResponse httpRequest(const std::string& method, const std::string& url, const std::optional<std::string>& body,
                         const std::vector<std::string>& headers, const std::string& sourceAddress) {
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("curl_easy_init failed");
  HttpResponse response;
  curl_slist* headerList = nullptr;
  for (const auto& header : headers) headerList = curl_slist_append(headerList, header.c_str());
  // Large bodies go out at once rather than after a 100-continue round.
  headerList = curl_slist_append(headerList, "Expect:");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Paths go out exactly as written, "/../" included, so tests can send what an attacker would.
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  // Replaces only the method word, so a PUT with a body still goes out as PUT although the body
  // option implies POST.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  // Tells libcurl to expect no body; otherwise it would wait for the bytes a HEAD answer's
  // Content-Length announces.
  if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (body) {
    // libcurl keeps this pointer without copying, so the body must outlive the transfer. The
    // explicit size lets it contain NUL bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  // The "host!" prefix makes libcurl read the value as an address, not as a network interface
  // name.
  const std::string interface = "host!" + sourceAddress;
  if (!sourceAddress.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, interface.c_str());
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_slist_free_all(headerList);
  curl_easy_cleanup(curl);
  // Thrown only after the handle and header list are freed.
  if (result != CURLE_OK) throw std::runtime_error(std::string("request failed: ") + curl_easy_strerror(result));
  return response;
}

HttpResponse ApiClient::post(const std::string& path, const boost::json::value& body) const {
  return send("POST", path, boost::json::serialize(body), {"Content-Type: application/json"});
}

HttpResponse ApiClient::put(const std::string& path, const boost::json::value& body) const {
  return send("PUT", path, boost::json::serialize(body), {"Content-Type: application/json"});
}

HttpResponse ApiClient::send(const std::string& method, const std::string& path, const std::optional<std::string>& body,
                             std::vector<std::string> headers) const {
  // An empty token sends no Authorization header, which makes the client anonymous.
  if (!token_.empty()) headers.push_back("Authorization: Bearer " + token_);
  return httpRequest(method, origin_ + "/api" + path, body, headers, sourceAddress_);
}

boost::json::object ApiClient::registerUser(const std::string& email, const std::string& password,
                                            const std::string& name) {
  const auto response = post("/auth/register", {{"name", name}, {"email", email}, {"password", password}});
  if (response.status != 200) throw std::runtime_error("registration failed: " + response.body);
  auto answer = response.json().as_object();
  token_ = std::string(answer["token"].as_string());
  return answer["user"].as_object();
}

}  // namespace tovani::testing
