#include "idempotency/idempotent_writes.h"

#include <sodium.h>

#include <initializer_list>
#include <string_view>

#include "util/api_error.h"

namespace tovani {
namespace {

constexpr std::size_t kMaxKeyLength = 255;

bool isWrite(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

bool isValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (unsigned char c : key) {
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// A digest of several texts, each with its length so that no two different
// lists can run together into the same bytes.
class Digest {
 public:
  Digest() { crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES); }

  Digest& add(std::string_view part) {
    const std::uint64_t size = part.size();
    crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(&size), sizeof size);
    crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    return *this;
  }

  std::string text() {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_final(&state_, hash, sizeof hash);
    return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
  }

 private:
  crypto_generichash_state state_;
};

// Keys are the caller's own: another account using the same key is another
// request, and never sees this caller's answers.
std::string scopeOf(const Request& request, std::string_view key) {
  return Digest()
      .add(request.header("authorization").value_or(""))
      .add(request.header("cookie").value_or(""))
      .add(key)
      .text();
}

std::string fingerprintOf(const Request& request) {
  Digest digest;
  digest.add(request.method).add(request.path);
  for (const auto& [name, value] : request.query) digest.add(name).add(value);
  return digest.add(request.body).text();
}

Handler idempotent(Handler handler, std::shared_ptr<RepeatCache> cache) {
  return [handler = std::move(handler), cache = std::move(cache)](Request& request) -> Reply {
    const auto key = request.header("idempotency-key");
    if (!key) return handler(request);
    if (!isValidKey(*key)) throw badRequest("幂等键无效：只能由 1–255 个可见的 ASCII 字符组成");
    const std::string scope = scopeOf(request, *key);
    RepeatCache::Claim claim = cache->claim(scope, fingerprintOf(request));
    switch (claim.verdict) {
      case RepeatCache::Verdict::Run:
        break;
      case RepeatCache::Verdict::Replay:
        claim.stored->header("Idempotent-Replayed", "true");
        return std::move(*claim.stored);
      case RepeatCache::Verdict::InProgress:
        throw ApiError(409, "同一请求仍在处理中，请稍后刷新查看结果");
      case RepeatCache::Verdict::Mismatch:
        throw ApiError(422, "幂等键已用于另一个请求");
      case RepeatCache::Verdict::Unkept:
        throw ApiError(409, "该请求已经处理过，请刷新查看结果");
    }
    Reply reply;
    try {
      reply = handler(request);
    } catch (...) {
      // A request that ends in an error is one that changed nothing, so a
      // repeat may carry it out.
      cache->release(scope);
      throw;
    }
    cache->complete(scope, reply);
    return reply;
  };
}

}  // namespace

void honourIdempotencyKeys(Router& router, std::shared_ptr<RepeatCache> cache) {
  router.wrapHandlers([&cache](const std::string& method, Handler handler) {
    return isWrite(method) ? idempotent(std::move(handler), cache) : handler;
  });
}

}  // namespace tovani
