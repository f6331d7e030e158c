/*
 * Checks that a write repeated with the same Idempotency-Key gets the stored answer instead of
 * being carried out again. createProject sends the key as a header, and projectCount reads the
 * list back to show whether a write took effect. Replays are told from fresh answers by the
 * idempotent-replayed header.
 */
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

class IdempotencyTest : public ServiceTest {
 protected:
  // The name goes into the JSON text unescaped, so it must not contain quotes or backslashes.
  HttpResponse createProject(const ApiClient& client, const std::string& key, const std::string& name = "深海") {
    return client.send("POST", "/projects", R"({"name":")" + name + R"(","type":"漫剧"})",
                       {"Content-Type: application/json", "Idempotency-Key: " + key});
  }
  std::size_t projectCount(const ApiClient& client) {
    return client.get("/projects").json().at("data").as_array().size();
  }
};

TEST_F(IdempotencyTest, ARepeatedWriteGetsTheFirstAnswerAndChangesNothing) {
  const ApiClient ann = signedIn("ann@example.com");
  const HttpResponse first = createProject(ann, "key-1");
  ASSERT_EQ(first.status / 100, 2) << first.body;
  const HttpResponse repeat = createProject(ann, "key-1");
  EXPECT_EQ(repeat.status, first.status);
  EXPECT_EQ(repeat.body, first.body);
  EXPECT_EQ(repeat.header("idempotent-replayed"), "true");
  EXPECT_EQ(first.header("idempotent-replayed"), "");
  EXPECT_EQ(projectCount(ann), 1u);

  // The same key with a different body is refused, since replaying the first answer would hide
  // that the second request was never carried out.
  const HttpResponse otherRequest = createProject(ann, "key-1", "浅滩");
  EXPECT_EQ(otherRequest.status, 422);
  EXPECT_EQ(otherRequest.errorMessage(), "幂等键已用于另一个请求");
  EXPECT_EQ(projectCount(ann), 1u);

  // A key is the caller's own; without one every write is carried out.
  const ApiClient bob = signedIn("bob@example.com");
  EXPECT_EQ(createProject(bob, "key-1").header("idempotent-replayed"), "");
  EXPECT_EQ(ann.post("/projects", {{"name", "深海"}, {"type", "漫剧"}}).status / 100, 2);
  EXPECT_EQ(projectCount(ann), 2u);
  EXPECT_EQ(projectCount(bob), 1u);
}

TEST_F(IdempotencyTest, ARefusedWriteIsNotRememberedAndBadKeysAreRefused) {
  const ApiClient ann = signedIn("ann@example.com");
  // Had the first refusal been stored, the second round would carry the replay header.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HttpResponse refused = createProject(ann, "key-2", "");
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.header("idempotent-replayed"), "");
  }
  // 256 characters is one more than the longest key allowed.
  const HttpResponse tooLong = createProject(ann, std::string(256, 'k'));
  EXPECT_EQ(tooLong.status, 400);
  EXPECT_EQ(tooLong.errorMessage(), "幂等键无效：只能由 1–255 个可见的 ASCII 字符组成");
  EXPECT_EQ(projectCount(ann), 0u);
}

}  // namespace
}  // namespace tovani::testing
