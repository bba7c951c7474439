/*
 * Holds PlayerNames::Problem to fixed names and their expected messages, an empty message meaning
 * that the name is accepted, then runs generated names through the same check.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "services/online/player_names.h"

namespace {

TEST(PlayerNamesTest, ANameIsJudgedAsTheServerJudgesIt) {
  struct Case {
    std::string name;
    std::string problem;
  };
  // Length counts characters, not bytes: "ëëë" takes six bytes in UTF-8 but is three characters
  // and passes. The run from a to u has 21 letters, one too many.
  const std::vector<Case> cases = {
      {"Zoë K", ""},
      {"Lea O'Neil", ""},
      {"Ravi_P-2.0", ""},
      {"ab", "name must be 3 to 20 characters"},
      {"abcdefghijklmnopqrstu", "name must be 3 to 20 characters"},
      {"ëëë", ""},
      {" abc", "name may not start or end with a blank"},
      {"abc ", "name may not start or end with a blank"},
      {"a  b", "name may not hold two blanks in a row"},
      {"ab\x01", "name may hold only letters, digits, blanks and - _ . '"},
      {"ab\xe2\x80\xae", "name may hold only letters, digits, blanks and - _ . '"},  // right-to-left override
      {"ab<c>", "name may hold only letters, digits, blanks and - _ . '"},
      {"ab\xc3", "name is not valid UTF-8"},
      {"ab\xc0\xaf", "name is not valid UTF-8"},  // overlong "/"
  };
  for (const Case& c : cases) EXPECT_EQ(PlayerNames::Problem(c.name), c.problem) << c.name;
}

TEST(PlayerNamesTest, MadeNamesAreTwoWordsAndANumberTheServerTakes) {
  // The fixed seed repeats the same random sequence on every run, so a failing name can be
  // reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    const std::string name = PlayerNames::Made(random);
    EXPECT_EQ(PlayerNames::Problem(name), "") << name;
    // Two blanks part the two words and the number.
    EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 2) << name;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name.back()))) << name;
  }
}

}  // namespace
