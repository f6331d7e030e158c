#include "ai/chat_stream.h"

#include <deque>
#include <iostream>

#include "ai/chat_request.h"
#include "ai/provider_access.h"
#include "outbound/sse_reader.h"
#include "util/json_fields.h"

namespace tovani {

namespace json = boost::json;

namespace {

using Kind = StreamEvent::Kind;

// How much of the body is kept in case it is no event stream at all.
constexpr std::size_t kKeptBody = 64 * 1024;

struct OpenedStream {
  std::unique_ptr<outbound::Transfer> transfer;
  outbound::SseReader reader;
  std::deque<StreamEvent> ready;  // read, not yet relayed
  bool ended = false;             // the provider sent all it will send
};

// Reads the next bytes into `ready`; events that say nothing are dropped.
// Returns whether any payload was readable at all.
bool readMore(OpenedStream& opened, std::string* start = nullptr) {
  const auto bytes = opened.transfer->next();
  if (bytes && start && start->size() < kKeptBody) start->append(*bytes, 0, kKeptBody - start->size());
  opened.ended = !bytes;
  bool readable = false;
  for (const auto& payload : bytes ? opened.reader.feed(*bytes) : opened.reader.finish()) {
    StreamEvent event = readStreamPayload(payload);
    readable = readable || event.kind != Kind::Unreadable;
    if (event.kind == Kind::Text || event.kind == Kind::Done || event.kind == Kind::Error) {
      opened.ready.push_back(std::move(event));
    }
  }
  return readable;
}

// Reads until the first piece of text. An answer that fails or ends before
// it is a failure of its model, so the next one may be asked.
void readUntilText(OpenedStream& opened) {
  std::string start;
  bool anyEvent = false;
  while (opened.ready.empty()) {
    if (opened.ended) {
      if (anyEvent) throw emptyAnswer();
      // Not an event stream: a relay's error object, or a page from a proxy.
      if (const auto reason = providerReason(start); !reason.empty()) throw reportedFailure(reason);
      throw unreadableAnswer();
    }
    anyEvent = readMore(opened, &start) || anyEvent;
    const StreamEvent* first = opened.ready.empty() ? nullptr : &opened.ready.front();
    if (first && first->kind == Kind::Error) throw reportedFailure(first->text);
    if (first && first->kind == Kind::Done) throw emptyAnswer();
  }
}

std::string dataLine(const json::object& payload) { return "data: " + toJsonText(payload) + "\n\n"; }

std::string errorLine(const std::string& message) { return dataLine(json::object{{"error", message}}); }

// Relays what was opened until the answer ends one way or another.
void relay(OpenedStream& opened, StreamSink& sink) {
  for (;;) {
    while (!opened.ready.empty()) {
      const StreamEvent event = std::move(opened.ready.front());
      opened.ready.pop_front();
      switch (event.kind) {
        case Kind::Text:
          if (!sink.write(dataLine(json::object{{"text", event.text}}))) return;
          break;
        case Kind::Done:
          sink.write("data: [DONE]\n\n");
          return;
        default:
          sink.write(errorLine(streamErrorMessage(event.text)));
          return;
      }
    }
    if (opened.ended) {
      sink.write(errorLine(kStreamEndedEarly));
      return;
    }
    try {
      readMore(opened);
    } catch (const outbound::TransferError& error) {
      if (error.failure() == outbound::Failure::Stopped) return;  // nobody is listening
      std::cerr << "tovani-server: text stream broke off: " << error.what() << std::endl;
      sink.write(errorLine(streamCutMessage(error.failure())));
      return;
    }
  }
}

}  // namespace

void relayChatStream(const ProviderClient& client, const std::vector<std::string>& models, const json::object& request,
                     StreamSink& sink) {
  OpenedStream opened =
      withFallback(client, models, [&](const ProviderClient& bounded, const std::string& model) {
        OpenedStream attempt{bounded.openStream("/chat/completions", chatCompletionBody(request, model, true)), {}, {}};
        try {
          readUntilText(attempt);
        } catch (const outbound::TransferError& error) {
          throw transferFailure(error);
        }
        // From here on the answer may take as long as it keeps coming.
        attempt.transfer->liftDeadline();
        return attempt;
      });
  relay(opened, sink);
}

}  // namespace tovani
