/*
 * Runs requireCanvasDocument over a table of JSON texts and checks which ones it lets through. The
 * function reports by exception: returning means the text is accepted, and a refusal must be an
 * ApiError with status 400.
 */
#include <gtest/gtest.h>

#include "canvas/canvas_document.h"
#include "util/api_error.h"

namespace tovani {
namespace {

TEST(CanvasDocumentTest, AcceptsDocumentsAndRefusesOtherShapes) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The second row passes with "connections" in place of "edges", and its nested "nodes":5 does no
  // harm because only top-level keys count. Extra keys, key order and outer spaces are allowed,
  // but not text after the closing brace.
  const Case cases[] = {
      {R"({"nodes":[],"edges":[],"viewport":{"x":0,"y":0,"zoom":1},"backgroundMode":"dots"})", true},
      {R"({"nodes":[{"id":"a","metadata":{"nodes":5}}],"connections":[],"viewport":{},"backgroundMode":"lines"})", true},
      {R"( {"backgroundMode":"blank","viewport":{"x":1},"edges":[{"id":"e"}],"nodes":[],"extra":1} )", true},
      // Keys split by escapes still count.
      {R"({"n\u006fdes":[],"edges":[],"viewport":{},"backgroundMode":"dots"})", true},
      {R"({"nodes":{},"edges":[],"viewport":{},"backgroundMode":"dots"})", false},
      {R"({"edges":[],"viewport":{},"backgroundMode":"dots"})", false},
      {R"({"nodes":[],"viewport":{},"backgroundMode":"dots"})", false},
      {R"({"nodes":[],"edges":"x","viewport":{},"backgroundMode":"dots"})", false},
      {R"({"nodes":[],"edges":[],"viewport":[],"backgroundMode":"dots"})", false},
      {R"({"nodes":[],"edges":[],"viewport":{},"backgroundMode":3})", false},
      // A nested "nodes" must not stand in for the top-level one.
      {R"({"viewport":{"nodes":[]},"edges":[],"backgroundMode":"dots"})", false},
      {R"([{"nodes":[]}])", false},
      {R"({"nodes":[],"edges":[],"viewport":{},"backgroundMode":"dots"} trailing)", false},
      {R"({"nodes":[],"edges":[],"viewport":{},"backgroundMode":"dots")", false},
      {"", false},
  };
  for (const auto& c : cases) {
    bool accepted = true;
    try {
      requireCanvasDocument(c.text);
    } catch (const ApiError& error) {
      accepted = false;
      EXPECT_EQ(error.status(), 400);
    }
    EXPECT_EQ(accepted, c.accepted) << c.text;
  }
}

}  // namespace
}  // namespace tovani
