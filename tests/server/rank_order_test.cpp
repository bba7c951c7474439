/*
 * Checks RankOrder against a plain model: the same random scores go into both, and every position,
 * rank and page must agree. The model keeps each player's best in a map and sorts it afresh, so it
 * shares no code with the class under test. A second test pins down by hand what equal and lower
 * scores do.
 */
#include "server/rank_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {
struct Held {
  int64_t score;
  int64_t at;
};

// The order the board promises, worked out the slow way.
std::vector<RankedEntry> SlowOrder(const std::map<int64_t, Held>& best) {
  std::vector<RankedEntry> entries;
  for (const auto& [player, held] : best) entries.push_back({player, held.score, held.at, 0});
  // Higher score first, then the earlier moment, then the lower player number. Players are unique,
  // so no two entries compare equal and only one order is right.
  std::sort(entries.begin(), entries.end(), [](const RankedEntry& a, const RankedEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.achievedMicros != b.achievedMicros) return a.achievedMicros < b.achievedMicros;
    return a.player < b.player;
  });
  // One more than the number of strictly better scores: 90, 90, 80 get ranks 1, 1, 3.
  for (RankedEntry& entry : entries)
    entry.rank = 1 + std::count_if(entries.begin(), entries.end(), [&](const RankedEntry& other) { return other.score > entry.score; });
  return entries;
}

void ExpectSame(const RankedEntry& a, const RankedEntry& b) {
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.achievedMicros, b.achievedMicros);
  EXPECT_EQ(a.rank, b.rank);
}

TEST(RankOrder, KeepsBestScoresInTheBoardsOrderWithSharedRanksForTies) {
  // The fixed seed repeats the same sequence in every run, so a failure can be reproduced.
  std::mt19937 random(7);
  RankOrder order;
  std::map<int64_t, Held> best;
  for (int64_t step = 0; step < 4000; ++step) {
    const int64_t player = random() % 300;
    const int64_t score = random() % 50;  // few values: many ties
    order.Apply(player, score, step);
    auto [held, added] = best.try_emplace(player, Held{score, step});
    // Strictly lower only: an equal score keeps the earlier step as its moment.
    if (!added && held->second.score < score) held->second = {score, step};
  }
  const std::vector<RankedEntry> expected = SlowOrder(best);
  ASSERT_EQ(order.Size(), expected.size());
  // Asks for five more than there are; the answer must end with the last entry.
  const std::vector<RankedEntry> all = order.Entries(0, expected.size() + 5);
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) {
    ExpectSame(all[i], expected[i]);
    EXPECT_EQ(order.PositionOf(expected[i].player), i);
    ExpectSame(*order.EntryOf(expected[i].player), expected[i]);
  }
  const std::vector<RankedEntry> page = order.Entries(100, 7);
  ASSERT_EQ(page.size(), 7u);
  for (size_t i = 0; i < page.size(); ++i) ExpectSame(page[i], expected[100 + i]);
  EXPECT_TRUE(order.Entries(expected.size(), 3).empty());
  // Players are drawn from 0 to 299, so 1000 was never applied.
  EXPECT_FALSE(order.EntryOf(1000).has_value());
}

TEST(RankOrder, AnEqualOrLowerScoreOrALateRepeatChangesNothing) {
  RankOrder order;
  order.Apply(1, 50, 10);
  order.Apply(1, 50, 20);  // equal: the first to get there keeps the moment
  order.Apply(1, 40, 30);
  order.Apply(2, 50, 15);
  ASSERT_EQ(order.Size(), 2u);
  EXPECT_EQ(order.EntryOf(1)->achievedMicros, 10);
  // Both hold 50, and moment 10 comes before 15. Had the repeat at 20 replaced it, player 2 would
  // lead.
  EXPECT_EQ(order.PositionOf(1), 0u);
  EXPECT_EQ(order.EntryOf(2)->rank, 1);
  order.Clear();
  EXPECT_EQ(order.Size(), 0u);
  EXPECT_FALSE(order.EntryOf(1).has_value());
}
}  // namespace
