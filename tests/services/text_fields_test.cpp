// Cutting feed and configuration text into fields.
#include "services/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextFieldsTest, EveryCommaCutsAndNothingElseDoes) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
  };
  // There is always one field more than there are commas: "a,,c," has three commas and gives four
  // fields, and empty text gives one empty field. The last case passes its length, because a
  // string built from the bare literal would end at the zero byte.
  const std::vector<Case> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {""}},
      {",", {"", ""}},
      {"a,,c,", {"a", "", "c", ""}},
      {"a\tb\tc\nd e", {"a\tb\tc\nd e"}},
      {" a , b\t,\nc\n", {" a ", " b\t", "\nc\n"}},
      {std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextFields::SplitAtCommas(c.text), c.fields);
  }
}

TEST(TextFieldsTest, LeadingFieldsAreTheFirstOfTheCutAndNoMore) {
  struct Case {
    std::string text;
    std::size_t count;
    std::vector<std::string> fields;
  };
  // A count above the number of fields returns just those there are, and a count of 0 returns
  // none, not even an empty one.
  const std::vector<Case> cases = {
      {"a,b,c,d,e", 3, {"a", "b", "c"}},
      {"a,b", 3, {"a", "b"}},
      {"a,b,", 3, {"a", "b", ""}},
      {"", 3, {""}},
      {"a,b,c" + std::string(100000, ','), 3, {"a", "b", "c"}},
      {"a,b", 0, {}},
  };
  for (const Case& c : cases) {
    // Shortened, or the case with 100000 commas would flood the failure message.
    SCOPED_TRACE(c.text.substr(0, 20));
    EXPECT_EQ(TextFields::LeadingFields(c.text, c.count), c.fields);
  }
}

TEST(TextFieldsTest, TrimmingTakesBlanksTabsAndLineBreaksFromBothEndsOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // Text made up wholly of blanks trims to nothing, while a tab between words stays.
  const std::vector<Case> cases = {
      {"  https://a/b.png \t", "https://a/b.png"},
      {"\r\nName\r\n", "Name"},
      {"two words", "two words"},
      {" in\tside ", "in\tside"},
      {" \t\r\n\v\f", ""},
      {"", ""},
      {"x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextFields::Trim(c.text), c.trimmed);
  }
}

}  // namespace
