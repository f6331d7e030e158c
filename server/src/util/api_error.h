#pragma once

#include <stdexcept>
#include <string>

namespace tovani {

// An error meant for the user: an HTTP status and a Simplified Chinese message.
// Handlers throw it; the server turns it into {"error":{"message":...}}.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string message)
      : std::runtime_error(std::move(message)), status_(status) {}

  int status() const { return status_; }

 private:
  int status_;
};

namespace messages {
inline constexpr const char* kBadRequest = "请求格式不正确";
inline constexpr const char* kNotFound = "资源不存在";
inline constexpr const char* kUnknownRoute = "接口不存在";
inline constexpr const char* kMethodNotAllowed = "不支持的请求方法";
inline constexpr const char* kSessionExpired = "登录已过期，请重新登录";
inline constexpr const char* kInternal = "服务器内部错误，请稍后再试";
}  // namespace messages

inline ApiError badRequest(std::string message = messages::kBadRequest) {
  return ApiError(400, std::move(message));
}
inline ApiError notFound(std::string message = messages::kNotFound) {
  return ApiError(404, std::move(message));
}

}  // namespace tovani
