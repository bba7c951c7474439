// Which addresses the game hands to the system.
#include "platform/outside/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/log.h"

namespace {

using platform::UrlOpener;

// Tries each address with both functions. No address is taken by both: web addresses belong to
// Open and app links to OpenAppLink.
TEST(UrlOpenerTest, WebAddressesAndAppLinksAreOpenedAndNothingElse) {
  struct Case {
    std::string address;
    bool web;  // taken by Open
    bool app;  // taken by OpenAppLink
  };
  // Upper-case schemes count the same as lower-case ones. A scheme with nothing after it is
  // refused, as is an address with a space or line break in it, and the last entry shows that a
  // scheme must match whole and not just by its first letters.
  const std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.pillstorm.game", true, false},
      {"http://example.org/", true, false},
      {"HTTPS://EXAMPLE.ORG/", true, false},
      {"fb://page/104861237891234", false, true},
      {"FB://page/1", false, true},
      {"", false, false},
      {"https://", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"ftp://example.org/game.apk", false, false},
      {"intent://scan/#Intent;scheme=zxing;end", false, false},
      {"example.org/page", false, false},
      {"://example.org", false, false},
      {"https://example.org/a b", false, false},
      {"https://example.org/\n--new-window", false, false},
      {"fbx://page/1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    for (bool app : {false, true}) {
      // The record and the log are both cleared before each call, so the checks below see that one
      // call alone.
      UrlOpener::ForgetLastOpened();
      platform::Log::Clear();
      const bool expected = app ? c.app : c.web;
      EXPECT_EQ(app ? UrlOpener::OpenAppLink(c.address) : UrlOpener::Open(c.address), expected);
      EXPECT_EQ(UrlOpener::LastOpened(), expected ? c.address : "");
      if (expected) {
        EXPECT_TRUE(platform::Log::Lines().empty());
      } else {
        // Compares the whole log, so a second line would fail the test as surely as a wrong text.
        EXPECT_EQ(platform::Log::Texts(), std::vector<std::string>{"Open URL refused: not an address the game opens"})
            << "one line, and never the address itself";
      }
    }
  }
}

TEST(UrlOpenerTest, EveryOpenedAddressIsKeptInOrderAndRefusedOnesAreNot) {
  UrlOpener::ForgetLastOpened();
  EXPECT_TRUE(UrlOpener::Open("https://example.org/a"));
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_TRUE(UrlOpener::OpenAppLink("fb://page/1"));
  // Opened a second time on purpose: the list keeps repeats, and the refused address between the
  // others leaves no entry.
  EXPECT_TRUE(UrlOpener::Open("https://example.org/a"));
  EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{"https://example.org/a", "fb://page/1", "https://example.org/a"}));
  UrlOpener::ForgetLastOpened();
  EXPECT_TRUE(UrlOpener::Opened().empty());
}

}  // namespace
