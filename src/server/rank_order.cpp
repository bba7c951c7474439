/*
 * Keeps the same set of keys in two places: the tree sorts them and counts positions, and the map
 * finds a player's key, without which the tree could not be searched by player. Apply and Clear
 * must change both together.
 */
#include "server/rank_order.h"

#include <limits>

void RankOrder::Apply(int64_t player, int64_t score, int64_t achievedMicros) {
  const Key key{-score, achievedMicros, player};
  auto [held, inserted] = keyOfPlayer.try_emplace(player, key);
  if (!inserted) {
    if (-held->second.negatedScore >= score) return;
    // Erase with the old key before overwriting it: the tree finds its node by that key.
    tree.erase(held->second);
    held->second = key;
  }
  tree.insert(key);
}

void RankOrder::Clear() {
  tree.clear();
  keyOfPlayer.clear();
}

std::optional<RankedEntry> RankOrder::EntryOf(int64_t player) const {
  const auto held = keyOfPlayer.find(player);
  if (held == keyOfPlayer.end()) return std::nullopt;
  return Ranked(held->second);
}

std::optional<size_t> RankOrder::PositionOf(int64_t player) const {
  const auto held = keyOfPlayer.find(player);
  if (held == keyOfPlayer.end()) return std::nullopt;
  return tree.order_of_key(held->second);
}

std::vector<RankedEntry> RankOrder::Entries(size_t first, size_t count) const {
  std::vector<RankedEntry> entries;
  if (first >= tree.size()) return entries;
  auto at = tree.find_by_order(first);
  int64_t lastScore = 0;
  int64_t lastRank = 0;
  for (size_t i = 0; i < count && at != tree.end(); ++i, ++at) {
    // Within one run of equal scores the rank is the same: look it up once per run.
    const int64_t score = -at->negatedScore;
    // The test for an empty list matters when the first score is 0, which equals the initial
    // lastScore and would otherwise get rank 0.
    if (entries.empty() || score != lastScore) lastRank = RankOfScore(score);
    lastScore = score;
    entries.push_back({at->player, score, at->achievedMicros, lastRank});
  }
  return entries;
}

// Counts the keys below the smallest possible key of this score, so equal scores are not counted.
// With 900, 700, 700, 500, the score 700 has one key before it and rank 2, and 500 has three and
// rank 4.
int64_t RankOrder::RankOfScore(int64_t score) const {
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(tree.order_of_key({-score, kLowest, kLowest})) + 1;
}

RankedEntry RankOrder::Ranked(const Key& key) const {
  return {key.player, -key.negatedScore, key.achievedMicros, RankOfScore(-key.negatedScore)};
}
