/*
 * Checks isExternalLinkAddress against fixed lists of addresses it must accept or refuse, printing
 * the address on failure.
 */
#include <gtest/gtest.h>

#include "page/page_scripts.h"

namespace tovani {
namespace {

TEST(ExternalLinks, OnlyWebMailAndTelephoneAddressesLeaveTheWindow) {
  for (const char* allowed : {"https://tovani.app/download", "http://127.0.0.1:3210/", "mailto:hi@tovani.app", "tel:+8610"}) {
    EXPECT_TRUE(isExternalLinkAddress(allowed)) << allowed;
  }
  // A bare scheme, an upper-case scheme and a leading space must fail too.
  for (const char* refused : {"", "https://", "file:///etc/passwd", "tovani://app/index.html", "javascript:alert(1)",
                              "ftp://example.com/", "HTTPS://upper.example/", " https://lead.example/"}) {
    EXPECT_FALSE(isExternalLinkAddress(refused)) << refused;
  }
}

}  // namespace
}  // namespace tovani
