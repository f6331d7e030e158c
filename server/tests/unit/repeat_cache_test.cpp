/*
 * Drives a RepeatCache through claim, complete and release on a hand-moved clock and checks the
 * verdict that later claims of a key get. A Run verdict leaves the key in progress until complete
 * records its reply or release forgets it. The second argument of claim identifies the request, so
 * reusing a key with a different one is a Mismatch. The limits passed in decide whether a reply is
 * kept and for how long.
 */
#include <gtest/gtest.h>

#include "idempotency/repeat_cache.h"

namespace tovani {
namespace {

using namespace std::chrono_literals;
using Verdict = RepeatCache::Verdict;

class RepeatCacheTest : public ::testing::Test {
 protected:
  RepeatCache cache(RepeatLimits limits = {}) {
    // The lambda reads now on each call, so moving now also ages a cache already built. It
    // captures this, so the cache must not outlive the fixture.
    return RepeatCache(limits, [this] { return now; });
  }
  std::chrono::steady_clock::time_point now{};
};

TEST_F(RepeatCacheTest, TheFirstRequestRunsARepeatGetsItsAnswer) {
  RepeatCache repeats = cache();
  EXPECT_EQ(repeats.claim("k", "create A").verdict, Verdict::Run);
  EXPECT_EQ(repeats.claim("k", "create A").verdict, Verdict::InProgress);
  EXPECT_EQ(repeats.claim("k", "create B").verdict, Verdict::Mismatch);

  repeats.complete("k", Reply::json(boost::json::object{{"id", "p1"}}, 201));
  const auto replay = repeats.claim("k", "create A");
  ASSERT_EQ(replay.verdict, Verdict::Replay);
  EXPECT_EQ(replay.stored->status, 201);
  EXPECT_EQ(replay.stored->body, R"({"id":"p1"})");
  // A stored reply is replayed only to the same request; the mismatch check holds after completion
  // just as it did while the request ran.
  EXPECT_EQ(repeats.claim("k", "create B").verdict, Verdict::Mismatch);
  EXPECT_EQ(repeats.claim("other", "create A").verdict, Verdict::Run);
}

TEST_F(RepeatCacheTest, AFailedRequestIsForgottenSoItsRepeatRunsAgain) {
  RepeatCache repeats = cache();
  ASSERT_EQ(repeats.claim("k", "save").verdict, Verdict::Run);
  repeats.release("k");
  EXPECT_EQ(repeats.claim("k", "save").verdict, Verdict::Run);
}

TEST_F(RepeatCacheTest, AnswersThatCannotBeKeptAreNotRunTwice) {
  RepeatCache repeats = cache({.maxReplyBytes = 8});
  const Reply streamed = Reply::streamed("text/event-stream", [](StreamSink&) {});
  // Nine bytes, one over the limit of 8.
  const Reply large = Reply::bytes(std::string(9, 'x'), "text/plain");
  const std::pair<const char*, const Reply*> cases[] = {{"stream", &streamed}, {"large", &large}};
  for (const auto& [key, reply] : cases) {
    ASSERT_EQ(repeats.claim(key, "f").verdict, Verdict::Run);
    repeats.complete(key, *reply);
    // The key stays remembered without its answer, so the repeat neither runs the work again nor
    // receives a reply.
    EXPECT_EQ(repeats.claim(key, "f").verdict, Verdict::Unkept) << key;
  }
}

TEST_F(RepeatCacheTest, AnswersAreKeptForAWhileAndWithinBudget) {
  RepeatCache repeats = cache({.keepFor = 60s, .maxEntries = 2, .maxStoredBytes = 1000});
  for (const char* key : {"a", "b"}) {
    repeats.claim(key, "f");
    repeats.complete(key, Reply::ok());
  }
  now += 30s;
  repeats.claim("c", "f");
  repeats.complete("c", Reply::ok());
  EXPECT_EQ(repeats.claim("a", "f").verdict, Verdict::Run) << "the oldest went when a third was kept";
  EXPECT_EQ(repeats.claim("b", "f").verdict, Verdict::Replay);

  // The clock now stands at 61s: b was completed at 0s and is past its 60s, while c was completed
  // at 30s and is only 31s old.
  now += 31s;
  EXPECT_EQ(repeats.claim("b", "f").verdict, Verdict::Run) << "kept for a minute only";
  EXPECT_EQ(repeats.claim("c", "f").verdict, Verdict::Replay);

  repeats.claim("big", "f");
  // Only c and big hold answers here, since a and b were claimed again but not completed. That is
  // within two entries, so it is the 1000-byte budget that pushes c out.
  repeats.complete("big", Reply::bytes(std::string(950, 'x'), "text/plain"));
  EXPECT_EQ(repeats.claim("c", "f").verdict, Verdict::Run) << "older answers make room within the byte budget";
  EXPECT_EQ(repeats.claim("big", "f").verdict, Verdict::Replay);
}

}  // namespace
}  // namespace tovani
