/*
 * Checks the rules around AI requests by calling them directly on literal input, with no service
 * or network involved. They cover media sizes, the chat body sent to a provider, the reading of
 * whole and streamed answers, provider addresses and model lists. For streaming, SseReader cuts
 * raw bytes into payloads, and readStreamPayload says what one payload means; the two are tested
 * apart. Many tests loop over a table and print the input on failure, so a new rule usually needs
 * just one more row.
 */
#include <gtest/gtest.h>

#include "ai/chat_request.h"
#include "ai/media_size.h"
#include "outbound/sse_reader.h"
#include "provider/model_list.h"
#include "provider/provider_rules.h"
#include "util/api_error.h"

namespace tovani {
namespace {

namespace json = boost::json;

TEST(MediaSize, FollowsTheRatio) {
  // Sizes are near the ratio, not exact: 4:3 at a height of 1024 would be about 1365 wide, and
  // 1344 is expected. 21:9 gets the same sizes as 2:1. Spaces around a ratio are ignored, while
  // malformed, zero or negative ones such as 16x9 fall back to a square image and a 1280x720
  // video.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      // ratio, image size, video size
      {"16:9", "1792x1024", "1280x720"}, {"9:16", "1024x1792", "720x1280"}, {"1:1", "1024x1024", "1024x1024"},
      {"4:3", "1344x1024", "1440x1080"}, {"2:1", "2048x1024", "1440x720"},  {"21:9", "2048x1024", "1440x720"},
      {" 3:2 ", "1536x1024", "1088x720"}, {"", "1024x1024", "1280x720"},    {"16x9", "1024x1024", "1280x720"},
      {"0:1", "1024x1024", "1280x720"},  {"-4:3", "1024x1024", "1280x720"}, {"4:3:1", "1024x1024", "1280x720"},
  };
  for (const auto& [ratio, image, video] : cases) {
    EXPECT_EQ(imageSizeForRatio(ratio), image) << ratio;
    EXPECT_EQ(videoSizeForRatio(ratio), video) << ratio;
  }
}

TEST(ChatRequest, BuildsTheProviderBody) {
  struct Case {
    const char* name;
    const char* request;
    const char* expected;
  };
  // The system text becomes the first message and is dropped when blank. The option maxTokens is
  // renamed to max_tokens, and a zero is left out instead of being passed on.
  const Case cases[] = {
      {"prompt with system", R"({"prompt":"问","system":"设定"})",
       R"({"model":"m","messages":[{"role":"system","content":"设定"},{"role":"user","content":"问"}]})"},
      {"blank system left out", R"({"prompt":"问","system":"  "})",
       R"({"model":"m","messages":[{"role":"user","content":"问"}]})"},
      {"conversation with options", R"({"system":"s","messages":[{"role":"user","content":"a"},{"role":"assistant","content":"b"}],"temperature":0.5,"maxTokens":100})",
       R"({"model":"m","messages":[{"role":"system","content":"s"},{"role":"user","content":"a"},{"role":"assistant","content":"b"}],"temperature":0.5,"max_tokens":100})"},
      {"zero max tokens not sent", R"({"messages":[{"role":"user","content":"a"}],"maxTokens":0})",
       R"({"model":"m","messages":[{"role":"user","content":"a"}]})"},
  };
  for (const auto& c : cases) {
    // Whole bodies are compared, so an extra key fails too: with the last argument false, no
    // stream key may appear. The order of keys in an object does not matter to Boost.JSON
    // equality.
    EXPECT_EQ(json::value(chatCompletionBody(json::parse(c.request).as_object(), "m", false)), json::parse(c.expected))
        << c.name;
  }
  EXPECT_EQ(chatCompletionBody(json::parse(R"({"prompt":"x"})").as_object(), "m", true).at("stream"), true);

  // A usable request needs a prompt that is not blank or a conversation with more than system
  // messages. An unknown role or content that is not text is refused as well.
  for (const char* unusable : {R"({})", R"({"prompt":"  "})", R"({"messages":[]})",
                               R"({"messages":[{"role":"system","content":"only"}]})",
                               R"({"messages":[{"role":"tool","content":"x"}]})",
                               R"({"messages":[{"role":"user","content":3}]})"}) {
    EXPECT_THROW(chatCompletionBody(json::parse(unusable).as_object(), "m", false), ApiError) << unusable;
  }
}

// An answer without text gives nullopt, whether the content is null, the choices are empty or the
// root is not even an object. None of these may throw.
TEST(ChatRequest, ReadsAnswerText) {
  EXPECT_EQ(completionText(json::parse(R"({"choices":[{"message":{"content":"好"}}]})")), "好");
  EXPECT_EQ(completionText(json::parse(R"({"choices":[{"message":{"content":null}}]})")), std::nullopt);
  EXPECT_EQ(completionText(json::parse(R"({"choices":[]})")), std::nullopt);
  EXPECT_EQ(completionText(json::parse(R"([1])")), std::nullopt);
}

TEST(ChatRequest, ReadsWhatEachStreamedPayloadSays) {
  using Kind = StreamEvent::Kind;
  // Role, empty content and usage payloads are normal parts of a stream and must not count as
  // errors. An error key counts unless it is null, and its message may sit in an object or be
  // plain text; with no message the kind is still Error.
  const std::vector<std::tuple<std::string, Kind, std::string>> payloads = {
      {R"({"choices":[{"delta":{"content":"你"}}]})", Kind::Text, "你"},
      {R"( {"choices":[{"delta":{"content":"好"}}]} )", Kind::Text, "好"},
      {R"({"choices":[{"delta":{"role":"assistant"}}]})", Kind::Nothing, ""},
      {R"({"choices":[{"delta":{"content":""}}]})", Kind::Nothing, ""},
      {R"({"choices":[],"usage":{"total_tokens":9}})", Kind::Nothing, ""},
      {"[DONE]", Kind::Done, ""},
      {R"({"error":{"message":"overloaded","type":"server_error"}})", Kind::Error, "overloaded"},
      {R"({"error":"quota exceeded"})", Kind::Error, "quota exceeded"},
      {R"({"error":{}})", Kind::Error, ""},
      {R"({"error":null,"choices":[{"delta":{"content":"x"}}]})", Kind::Text, "x"},
      {"not json", Kind::Unreadable, ""},
      {"", Kind::Nothing, ""},
  };
  for (const auto& [payload, kind, text] : payloads) {
    const StreamEvent event = readStreamPayload(payload);
    EXPECT_EQ(event.kind, kind) << payload;
    EXPECT_EQ(event.text, text) << payload;
  }
}

TEST(SseReader, YieldsDataPayloadsAsLinesComplete) {
  // One reader is used throughout because it keeps the unfinished line between calls, so the order
  // of the feeds below matters.
  outbound::SseReader reader;
  EXPECT_EQ(reader.feed("data: one\n\nda"), std::vector<std::string>{"one"});
  // Completes the "da" left over from the previous feed. The space after the colon is optional,
  // the carriage return is stripped, and comment and event lines yield nothing.
  EXPECT_EQ(reader.feed("ta:two\r\n: comment\nevent: x\n"), std::vector<std::string>{"two"});
  // A character split across two reads comes out whole.
  EXPECT_TRUE(reader.feed("data: \xE4\xBD").empty());
  // The leading space makes the second line's field name differ from data, so it is skipped.
  EXPECT_EQ(reader.feed("\xA0\n data: ignored\n"), std::vector<std::string>{"\xE4\xBD\xA0"});
  EXPECT_TRUE(reader.feed("data: [DONE]").empty());
  // The last line had no line break, so feed() held it back; finish() hands it out once and leaves
  // nothing for a second call.
  EXPECT_EQ(reader.finish(), std::vector<std::string>{"[DONE]"});
  EXPECT_TRUE(reader.finish().empty());
}

TEST(ProviderRules, OnlyTheConfiguredAddressCounts) {
  const std::string configured = "https://relay.example/v1";
  // Outer spaces and one trailing slash are forgiven, but two slashes are not. Scheme, host and
  // path must otherwise match in full: a longer path that merely starts with the configured
  // address does not count.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://relay.example/v1", true},   {"https://relay.example/v1/", true},
      {" https://relay.example/v1 ", true}, {"https://relay.example/v1//", false},
      {"https://relay.example/v2", false},  {"http://relay.example/v1", false},
      {"https://relay.example", false},     {"https://relay.example/v1/models", false},
      {"https://relay.example.evil/v1", false}, {"", false},
  };
  for (const auto& [requested, allowed] : cases) {
    EXPECT_EQ(isConfiguredProvider(requested, configured), allowed) << requested;
  }
  // The trailing slash is forgiven on the configured side too.
  EXPECT_TRUE(isConfiguredProvider("https://relay.example/v1", "https://relay.example/v1/"));
  EXPECT_FALSE(isConfiguredProvider("", ""));
}

TEST(ProviderRules, ModelChainPutsTheMainModelFirstWithoutRepeats) {
  using List = std::vector<std::string>;
  EXPECT_EQ(modelChain("a", {"a", "b", "c"}), (List{"a", "b", "c"}));
  // The main model b goes first, then a is added; the second b, the blank entry and the repeated a
  // are skipped, which leaves b, a.
  EXPECT_EQ(modelChain("b", {"a", "b", " ", "a"}), (List{"b", "a"}));
  EXPECT_EQ(modelChain("", {"x"}), (List{"x"}));
  EXPECT_EQ(modelChain(" ", {}), List{});
}

TEST(ModelList, AcceptsBothShapesAndDropsRowsWithoutId) {
  // Of the five rows two survive: the complete object, and the bare string "b", which becomes an
  // object with an empty owner. Rows with an empty or missing id, and the number, are dropped
  // without failing the whole list.
  const auto wrapped = modelEntries(json::parse(R"({"data":[{"id":"a","owned_by":"o"},"b",{"id":""},{"x":1},7]})"));
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(json::value(*wrapped), json::parse(R"([{"id":"a","owned_by":"o"},{"id":"b","owned_by":""}])"));
  EXPECT_EQ(modelEntries(json::parse(R"(["m"])"))->size(), 1u);
  // An unknown shape gives no result at all, which callers can tell apart from a valid list that
  // has no models.
  EXPECT_FALSE(modelEntries(json::parse(R"({"models":[]})")));
  EXPECT_FALSE(modelEntries(json::parse(R"("text")")));
}

}  // namespace
}  // namespace tovani
