/*
 * Asks the health route with a client that has no session and expects 200 with ok true.
 */
#include "support/service_fixture.h"

namespace tovani::testing {
namespace {

using HealthTest = ServiceTest;

TEST_F(HealthTest, AnswersWithoutSignIn) {
  const auto response = anonymous().get("/health");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.json().at("ok"), true);
}

}  // namespace
}  // namespace tovani::testing
