#include "server/display_name.h"

#include <gtest/gtest.h>

#include "server/api_error.h"

namespace {
struct NameCase {
  const char* name;
  const char* key;  // nullptr: refused
};

TEST(DisplayName, AcceptsLettersDigitsBlanksAndMarksAndFoldsCase) {
  const NameCase cases[] = {
      {"Zoë K", "zoë k"},
      {"ÉMILE_2", "émile_2"},
      {"O'Neil-Smith.", "o'neil-smith."},
      {"Łukasz", "łukasz"},
      {"Δημήτρης", "δημήτρης"},
      {"abc", "abc"},
      {"12345678901234567890", "12345678901234567890"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(DisplayName::KeyOf(c.name), c.key) << c.name;
}

TEST(DisplayName, RefusesWhatCouldMisleadOrBreakALine) {
  const char* refused[] = {
      "ab",                         // too short
      "123456789012345678901",      // too long
      " abc",                       // leading blank
      "abc ",                       // trailing blank
      "a  bc",                      // two blanks
      "ab\tc",                      // control
      "ab\nc",                      // line break
      "abc\xe2\x80\xae" "def",      // right-to-left override
      "ab\xe2\x80\x8b" "cd",        // zero-width space
      "ab\xe2\x81\xa6" "cd",        // left-to-right isolate
      "abc\xf0\x9f\x98\x80",        // emoji
      "ab<script>",                 // markup marks
      "ab\xc3",                     // cut UTF-8
      "ab\xc0\xaf" "cd",             // overlong '/'
      "ab\xed\xa0\x80" "cd",        // a surrogate
      "a\x00" "bc",
  };
  for (const char* name : refused) {
    EXPECT_THROW(DisplayName::KeyOf(name), ApiError) << name;
  }
  EXPECT_THROW(DisplayName::KeyOf(std::string_view("a\0bc", 4)), ApiError);
}
}  // namespace
