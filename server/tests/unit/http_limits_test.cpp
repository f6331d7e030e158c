/*
 * Checks the limits applied to a request around its handling: which answer a read error gets,
 * which address counts as the client, how much body memory may be held at once, and how many tasks
 * a lane takes in. Framing and client addresses are tables of inputs and expected results, while
 * the budget and the lane are stateful and are walked through step by step.
 */
#include <gtest/gtest.h>

#include <boost/asio/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>

#include "http/body_budget.h"
#include "http/client_address.h"
#include "http/framing.h"
#include "http/work_lane.h"

namespace tovani {
namespace {

namespace http = boost::beast::http;

TEST(FramingTest, ReadErrorsBecomeTheirAnswers) {
  const struct {
    boost::system::error_code error;
    // Tells two overflows of the header limit apart: 0 or a value above kTargetLimit blames the
    // address (414), while a short finished target such as 20 blames the header fields (431).
    std::size_t parsedTarget;
    int status;  // 0: no answer
    const char* message;
  } cases[] = {
      {http::error::bad_content_length, 1, 400, "请求的内容长度不正确"},
      {http::error::multiple_content_length, 1, 400, "请求的内容长度不正确"},
      {http::error::bad_transfer_encoding, 1, 400, "请求的传输编码不正确"},
      {http::error::bad_chunk, 1, 400, "请求的分块编码不正确"},
      {http::error::bad_method, 0, 400, "请求格式不正确"},
      {http::error::bad_field, 1, 400, "请求格式不正确"},
      {http::error::header_limit, 0, 414, "请求地址过长"},           // the request line never ended
      {http::error::header_limit, kTargetLimit + 1, 414, "请求地址过长"},
      {http::error::header_limit, 20, 431, "请求头过大"},
      {http::error::body_limit, 1, 413, "请求内容过大（上限 64 KB）"},
      {http::error::end_of_stream, 0, 0, ""},
      {http::error::partial_message, 1, 0, ""},
      {boost::beast::error::timeout, 1, 0, ""},
      {boost::asio::error::connection_reset, 1, 0, ""},
  };
  for (const auto& c : cases) {
    const auto refusal = refusalFor(c.error, c.parsedTarget, 64 * 1024);
    // ASSERT rather than EXPECT, so a mismatch stops the test before refusal is read.
    ASSERT_EQ(refusal.has_value(), c.status != 0) << c.error.message();
    if (refusal) {
      EXPECT_EQ(refusal->status, c.status) << c.error.message();
      EXPECT_EQ(refusal->message, c.message) << c.error.message();
    }
  }
  EXPECT_EQ(tooLarge(256ull * 1024 * 1024).message, "请求内容过大（上限 256 MB）");
  EXPECT_EQ(checkHead(kTargetLimit + 1, false)->status, 414);
  EXPECT_EQ(checkHead(10, true)->status, 400);  // "Transfer-Encoding: gzip": where would the body end?
  // The limit is inclusive: exactly kTargetLimit passes and one more is refused.
  EXPECT_FALSE(checkHead(kTargetLimit, false));
}

TEST(ClientAddressTest, OnlyTrustedProxiesNameTheClient) {
  const std::vector<std::string> proxies = {"10.0.0.1", "::1"};
  const struct {
    const char* peer;
    std::optional<std::string_view> forwardedFor;
    const char* client;
  } cases[] = {
      {"203.0.113.5", std::nullopt, "203.0.113.5"},
      {"203.0.113.5", "198.51.100.1", "203.0.113.5"},  // not a proxy: its header is anyone's word
      {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
      {"10.0.0.1", "6.6.6.6, 198.51.100.1", "198.51.100.1"},  // the client may have written the first entry
      {"10.0.0.1", "198.51.100.1, ::1", "198.51.100.1"},      // through two proxies
      {"10.0.0.1", "garbage", "10.0.0.1"},
      {"10.0.0.1", std::nullopt, "10.0.0.1"},
      {"::ffff:203.0.113.5", std::nullopt, "203.0.113.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clientAddress(c.peer, c.forwardedFor, proxies), c.client) << c.peer << " " << c.forwardedFor.value_or("");
  }
}

TEST(BodyBudgetTest, SharesAreRefusedBeyondTheBudgetAndGivenBack) {
  BodyBudget budget(100);
  {
    BodyBudget::Share first(budget);
    EXPECT_TRUE(first.growTo(60));
    BodyBudget::Share second(budget);
    // growTo takes the new total, not an increment: 60 + 50 exceeds 100, while 60 + 40 fills it
    // exactly. A refused call leaves the share as it was.
    EXPECT_FALSE(second.growTo(50));
    EXPECT_TRUE(second.growTo(40));
    EXPECT_FALSE(first.growTo(61));
    EXPECT_TRUE(first.growTo(60));  // what it holds already
  }
  // Both earlier shares ended with their scope, so the whole 100 is free again.
  BodyBudget::Share later(budget);
  EXPECT_TRUE(later.growTo(100));
}

TEST(WorkLaneTest, TurnsAwayBeyondItsCapacityUntilAPlaceIsFree) {
  WorkLane lane(1, 2, "忙");
  EXPECT_TRUE(lane.tryEnter());
  EXPECT_TRUE(lane.tryEnter());
  // The second constructor argument, 2, is the capacity, so a third entry is refused until leave()
  // frees a place.
  EXPECT_FALSE(lane.tryEnter());
  lane.leave();
  EXPECT_TRUE(lane.tryEnter());
  lane.join();
}

}  // namespace
}  // namespace tovani
