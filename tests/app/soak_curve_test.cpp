/*
 * Feeds sample series to the curve and checks when it reports growth: the highest sample of the
 * last third is set against the highest of the first.
 */
#include "app/soak_curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CurveCase {
  const char* what;
  std::vector<int64_t> samples;
  // Passed to the curve as the rise it should tolerate. In the table a margin of 10 lets a high of
  // 3 become 12, but not 30.
  int64_t margin;
  bool grows;
};

// Thirds of the nine-sample cases: [0, 3), [3, 6), [6, 9).
const CurveCase kCases[] = {
    {"flat", {500, 510, 490, 505, 500, 495, 500, 510, 490}, 0, false},
    {"saw-tooth of levels", {480, 520, 470, 515, 475, 520, 470, 519, 480}, 0, false},
    {"last third at exactly 1.5 x the first", {10, 20, 15, 25, 28, 29, 30, 25, 20}, 0, false},
    {"one above 1.5 x", {10, 20, 15, 25, 28, 29, 31, 25, 20}, 0, true},
    {"steady climb", {100, 150, 200, 250, 300, 350, 400, 450, 500}, 0, true},
    {"the margin absorbs small counts", {2, 3, 2, 5, 9, 4, 12, 3, 2}, 10, false},
    {"growth beyond the margin", {2, 3, 2, 5, 9, 4, 30, 3, 2}, 10, true},
    {"a peak in the middle third only", {100, 100, 100, 900, 900, 900, 100, 100, 100}, 0, false},
    {"too short to tell", {1, 2, 3, 400, 500}, 0, false},
};

class SoakCurveCases : public testing::TestWithParam<CurveCase> {};

TEST_P(SoakCurveCases, JudgesTheLastThirdAgainstTheFirst) {
  const CurveCase& c = GetParam();
  SoakCurve curve("objects", c.margin);
  for (int64_t sample : c.samples) curve.Add(sample);
  auto growth = curve.Growth();
  // With a first high of 20 the limit is 1.5 x 20 = 30, so 30 passes and 31 counts as growth.
  EXPECT_EQ(growth.has_value(), c.grows) << c.what << (growth ? ": " + *growth : "");
}

INSTANTIATE_TEST_SUITE_P(Table, SoakCurveCases, testing::ValuesIn(kCases));

TEST(SoakCurveTest, GrowthNamesTheFigureAndBothHighs) {
  SoakCurve curve("rss_kib", 0);
  for (int64_t sample : {100, 120, 110, 200, 300, 250, 400, 380, 390}) curve.Add(sample);
  // 120 tops the first three samples and 400 the last three; the 300 in between plays no part.
  EXPECT_EQ(curve.Growth().value_or(""), "rss_kib grew: highest 400 in the last third against 120 in the first");
}

}  // namespace
