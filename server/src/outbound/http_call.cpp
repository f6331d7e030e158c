/*
 * Runs one HTTP request on a curl multi handle, driven by the thread that reads the answer.
 * status() and next() call pump() until the head, a piece of the body or the end is there. Curl's
 * callbacks run inside pump() and leave bytes and timestamps in State, from which the time limits
 * are judged. A stop signal wakes the sleeping poll, and failures surface as TransferError. Call
 * status() before reading headers, then next() until it returns nothing.
 */
#include "outbound/http_call.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

namespace tovani::outbound {
namespace {

using std::chrono::milliseconds;

// The longest the loop sleeps without looking at its limits.
constexpr milliseconds kLongestPoll{500};

// Keeps the header list and the body alive as long as the handle, because curl refers to both
// during the transfer without copying them.
struct EasyHandle {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  std::string body;  // curl keeps only a pointer to the request body
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
  }
};

void configure(EasyHandle& easy, const HttpCall& call) {
  if (!easy.curl) throw TransferError(Failure::CannotConnect, "curl_easy_init failed");
  CURL* curl = easy.curl;
  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  // Without this curl may use signals for timeouts, which does not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Another scheme in the URL ends as CURLE_UNSUPPORTED_PROTOCOL, which failureOf reports as
  // CannotConnect.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // The only limit curl keeps itself; every other one is watched by the read loop.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call.limits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  for (const auto& header : call.headers) easy.headers = curl_slist_append(easy.headers, header.c_str());
  // A body of a few hundred kilobytes must not wait for a 100-continue round trip.
  easy.headers = curl_slist_append(easy.headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);
  if (call.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    // CUSTOMREQUEST changes only the method word; POSTFIELDS is what makes curl send a body. A
    // body given with GET is not sent.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
    easy.body = call.body;
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, easy.body.data());
    // With the size stated, curl does not stop at a zero byte in the body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(easy.body.size()));
  }
}

TransferError failureOf(CURLcode code) {
  const std::string detail = curl_easy_strerror(code);
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return TransferError(Failure::CannotConnect, detail);
    // configure gives curl no time limit but the one for connecting, so a timeout from curl itself
    // means that phase.
    case CURLE_OPERATION_TIMEDOUT:
      return TransferError(Failure::ConnectTimeout, detail);
    default:
      return TransferError(Failure::Broken, detail);
  }
}

}  // namespace

// Lives on the heap behind Transfer, so the address handed to the callbacks stays fixed. started
// must be declared before lastData, which is initialised from it.
struct Transfer::State {
  EasyHandle easy;
  CURLM* multi = curl_multi_init();
  TransferLimits limits;
  const StopSignal* stop = nullptr;
  Clock::time_point started = Clock::now();
  Clock::time_point lastData = started;
  std::string pending;
  bool headDone = false;
  bool finished = false;
  CURLcode result = CURLE_OK;
  // Last member: it must be gone before the multi handle it wakes is cleaned up.
  std::optional<StopSignal::Wakeup> wakeup;

  ~State() {
    wakeup.reset();
    // The easy handle leaves the multi handle before either is cleaned up; its own cleanup follows
    // when the member easy is destroyed.
    curl_multi_remove_handle(multi, easy.curl);
    curl_multi_cleanup(multi);
  }

  void markHead() {
    headDone = true;
    lastData = Clock::now();
  }

  // Returning any other count would make curl abort the transfer as a write error. Every piece
  // restarts the idle limit.
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* state = static_cast<State*>(self);
    if (!state->headDone) state->markHead();
    state->lastData = Clock::now();
    state->pending.append(data, size * count);
    return size * count;
  }

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* state = static_cast<State*>(self);
    const std::string_view line(data, size * count);
    // Header lines arrive one at a time, and the blank one closes a head.
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(state->easy.curl, CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200) state->markHead();  // 1xx heads are followed by the real one
    }
    return size * count;
  }

  // The moment the phase the transfer is in runs out.
  Clock::time_point phaseEnd() const {
    // Before the head the limit counts from the start and stays put; afterwards it moves on with
    // each piece. With firstByte at 180 s and a deadline 60 s after the start, the phase ends at
    // 60 s.
    const auto phase = headDone ? lastData + limits.idle : started + limits.firstByte;
    return std::min(phase, limits.deadline);
  }

  // The order decides which failure is reported when several apply: a stop wins over the deadline,
  // and the deadline over the limit of the phase.
  void checkLimits() const {
    if (stop && stop->stopped()) throw TransferError(Failure::Stopped, "stopped");
    const auto now = Clock::now();
    if (now >= limits.deadline) throw TransferError(Failure::DeadlineReached, "deadline reached");
    if (!headDone && now >= started + limits.firstByte) throw TransferError(Failure::NoAnswer, "no answer");
    if (headDone && now >= lastData + limits.idle) throw TransferError(Failure::Stalled, "stalled");
  }
};

Transfer::Transfer(const HttpCall& call) : state_(std::make_unique<State>()) {
  State& state = *state_;
  configure(state.easy, call);
  state.limits = call.limits;
  state.stop = call.stop;
  curl_easy_setopt(state.easy.curl, CURLOPT_WRITEFUNCTION, State::onBody);
  curl_easy_setopt(state.easy.curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(state.easy.curl, CURLOPT_HEADERFUNCTION, State::onHeader);
  curl_easy_setopt(state.easy.curl, CURLOPT_HEADERDATA, &state);
  curl_multi_add_handle(state.multi, state.easy.curl);
  // Registered last, when the multi handle it wakes is set up. Only the pointer to the signal is
  // kept in State, so the signal must outlive the transfer.
  if (call.stop) state.wakeup.emplace(call.stop, [multi = state.multi] { curl_multi_wakeup(multi); });
}

Transfer::~Transfer() = default;

// One round: let curl work, note whether it finished, then return if there is something to hand
// out, or else check the limits and sleep.
void Transfer::pump() {
  State& state = *state_;
  int running = 0;
  curl_multi_perform(state.multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(state.multi, &left)) {
    if (message->msg == CURLMSG_DONE) {
      state.finished = true;
      state.result = message->data.result;
    }
  }
  // Before the limits are checked, so bytes that have arrived are delivered even if a limit ran
  // out in the same round.
  if (state.finished || !state.pending.empty()) return;
  state.checkLimits();
  const auto remaining = std::chrono::duration_cast<milliseconds>(state.phaseEnd() - Clock::now());
  // The cast cuts off fractions, so 0.4 ms left becomes 0 and would make the loop spin; the added
  // millisecond prevents that. With 90 s left the sleep is 500 ms.
  const auto wait = std::clamp(remaining + milliseconds(1), milliseconds(1), kLongestPoll);
  curl_multi_poll(state.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

long Transfer::status() {
  while (!state_->headDone && !state_->finished) pump();
  // A transfer that ended without error but also without a head counts as CURLE_GOT_NOTHING, which
  // failureOf turns into Broken.
  if (!state_->headDone) throw failureOf(state_->result == CURLE_OK ? CURLE_GOT_NOTHING : state_->result);
  long status = 0;
  curl_easy_getinfo(state_->easy.curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::string Transfer::contentType() const {
  char* type = nullptr;
  curl_easy_getinfo(state_->easy.curl, CURLINFO_CONTENT_TYPE, &type);
  return type ? type : "";
}

std::string Transfer::header(const char* name) const {
  curl_header* found = nullptr;
  // Index 0 takes the first header of that name, and -1 means the last request made on this
  // handle.
  if (curl_easy_header(state_->easy.curl, name, 0, CURLH_HEADER, -1, &found) != CURLHE_OK || !found) return "";
  return found->value ? found->value : "";
}

std::optional<std::string> Transfer::next() {
  while (state_->pending.empty() && !state_->finished) pump();
  // Bytes go out before an error does: if the connection broke after some data, this call returns
  // the data and the next one throws. The exchange leaves pending empty for the next piece.
  if (!state_->pending.empty()) return std::exchange(state_->pending, std::string());
  if (state_->result != CURLE_OK) throw failureOf(state_->result);
  return std::nullopt;
}

// Swallows every TransferError, including a stop or a passed deadline, so the caller can't tell a
// complete body from a partial one.
std::string Transfer::rest() {
  std::string all;
  try {
    while (auto piece = next()) all += *piece;
  } catch (const TransferError&) {
    // An error body cut short still says what it can.
  }
  return all;
}

// The idle limit stays in force, so a silent answer still ends as Stalled.
void Transfer::liftDeadline() { state_->limits.deadline = Clock::time_point::max(); }

HttpAnswer perform(const HttpCall& call) {
  Transfer transfer(call);
  HttpAnswer answer;
  answer.status = transfer.status();
  answer.contentType = transfer.contentType();
  answer.retryAfter = transfer.header("Retry-After");
  if (answer.status < 200 || answer.status > 299) {
    // Goes through rest(), while a success body is read with next() so that its errors reach the
    // caller.
    answer.body = transfer.rest();
    return answer;
  }
  while (auto piece = transfer.next()) answer.body += *piece;
  return answer;
}

}  // namespace tovani::outbound
