#include "outbound/http_call.h"

#include <curl/curl.h>

#include <utility>

namespace tovani::outbound {
namespace {

// A stream that sends nothing for this long is treated as lost.
constexpr long kStallSeconds = 120;

struct EasyHandle {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  std::string body;  // curl keeps only a pointer to the request body
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
  }
};

int abortWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

void configure(EasyHandle& easy, const HttpCall& call) {
  if (!easy.curl) throw TransferError("curl_easy_init failed");
  CURL* curl = easy.curl;
  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, call.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, call.totalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (call.abort) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(call.abort));
  }
  for (const auto& header : call.headers) easy.headers = curl_slist_append(easy.headers, header.c_str());
  // A body of a few hundred kilobytes must not wait for a 100-continue round trip.
  easy.headers = curl_slist_append(easy.headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);
  if (call.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
    easy.body = call.body;
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, easy.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(easy.body.size()));
  }
}

std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

std::string contentTypeOf(CURL* curl) {
  char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  return type ? type : "";
}

}  // namespace

HttpAnswer perform(const HttpCall& call) {
  EasyHandle easy;
  configure(easy, call);
  HttpAnswer answer;
  curl_easy_setopt(easy.curl, CURLOPT_WRITEFUNCTION, appendTo);
  curl_easy_setopt(easy.curl, CURLOPT_WRITEDATA, &answer.body);
  const CURLcode code = curl_easy_perform(easy.curl);
  if (code != CURLE_OK) throw TransferError(curl_easy_strerror(code));
  curl_easy_getinfo(easy.curl, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.contentType = contentTypeOf(easy.curl);
  return answer;
}

struct StreamingCall::State {
  EasyHandle easy;
  CURLM* multi = curl_multi_init();
  std::string pending;
  bool headDone = false;
  bool finished = false;
  CURLcode result = CURLE_OK;

  ~State() {
    curl_multi_remove_handle(multi, easy.curl);
    curl_multi_cleanup(multi);
  }

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* state = static_cast<State*>(self);
    state->headDone = true;
    state->pending.append(data, size * count);
    return size * count;
  }

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* state = static_cast<State*>(self);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(state->easy.curl, CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200) state->headDone = true;  // 1xx heads are followed by the real one
    }
    return size * count;
  }
};

StreamingCall::StreamingCall(const HttpCall& call) : state_(std::make_unique<State>()) {
  configure(state_->easy, call);
  curl_easy_setopt(state_->easy.curl, CURLOPT_WRITEFUNCTION, State::onBody);
  curl_easy_setopt(state_->easy.curl, CURLOPT_WRITEDATA, state_.get());
  curl_easy_setopt(state_->easy.curl, CURLOPT_HEADERFUNCTION, State::onHeader);
  curl_easy_setopt(state_->easy.curl, CURLOPT_HEADERDATA, state_.get());
  curl_multi_add_handle(state_->multi, state_->easy.curl);
}

StreamingCall::~StreamingCall() = default;

void StreamingCall::pump() {
  int running = 0;
  curl_multi_perform(state_->multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
    if (message->msg == CURLMSG_DONE) {
      state_->finished = true;
      state_->result = message->data.result;
    }
  }
  if (!state_->finished && state_->pending.empty() && running > 0) {
    curl_multi_poll(state_->multi, nullptr, 0, 1000, nullptr);
  }
}

long StreamingCall::status() {
  while (!state_->headDone && !state_->finished) pump();
  if (state_->finished && state_->result != CURLE_OK && !state_->headDone) {
    throw TransferError(curl_easy_strerror(state_->result));
  }
  long status = 0;
  curl_easy_getinfo(state_->easy.curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::optional<std::string> StreamingCall::next() {
  while (state_->pending.empty() && !state_->finished) pump();
  if (!state_->pending.empty()) return std::exchange(state_->pending, std::string());
  if (state_->result != CURLE_OK) throw TransferError(curl_easy_strerror(state_->result));
  return std::nullopt;
}

std::string StreamingCall::rest() {
  std::string all;
  try {
    while (auto piece = next()) all += *piece;
  } catch (const TransferError&) {
    // An error body cut short still says what it can.
  }
  return all;
}

}  // namespace tovani::outbound
