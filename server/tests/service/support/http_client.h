#pragma once

#include <boost/json.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovani::testing {

struct HttpResponse {
  long status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;

  boost::json::value json() const;
  // A header's value, or "" when absent; the name in lower case.
  std::string header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
  // The service's error text, or "" when the body carries none.
  std::string errorMessage() const;
};

// `sourceAddress`, when given, is the local address the request leaves from
// (any of 127.0.0.0/8 works on loopback), so tests can play several clients.
HttpResponse httpRequest(const std::string& method, const std::string& url, const std::optional<std::string>& body,
                         const std::vector<std::string>& headers = {}, const std::string& sourceAddress = "");

// Talks to one service as one signed-in (or anonymous) user.
class ApiClient {
 public:
  explicit ApiClient(std::string origin, std::string token = "") : origin_(std::move(origin)), token_(std::move(token)) {}

  HttpResponse get(const std::string& path) const { return send("GET", path, std::nullopt); }
  HttpResponse del(const std::string& path) const { return send("DELETE", path, std::nullopt); }
  HttpResponse post(const std::string& path, const boost::json::value& body) const;
  HttpResponse put(const std::string& path, const boost::json::value& body) const;
  HttpResponse send(const std::string& method, const std::string& path, const std::optional<std::string>& body,
                    std::vector<std::string> headers = {}) const;

  const std::string& token() const { return token_; }
  void setToken(std::string token) { token_ = std::move(token); }
  const std::string& origin() const { return origin_; }
  void sendFrom(std::string sourceAddress) { sourceAddress_ = std::move(sourceAddress); }

  // Registers an account and signs this client in as it.
  boost::json::object registerUser(const std::string& email, const std::string& password = "password123",
                                   const std::string& name = "测试用户");

 private:
  std::string origin_;
  std::string token_;
  std::string sourceAddress_;
};

}  // namespace tovani::testing
