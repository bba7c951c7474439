#pragma once
// One board's order in one period: every player's best score, sorted best first (higher score,
// then who got there first, then the lower player id), in an order-statistic tree so a rank, a
// position and the entries around it each cost O(log n). Not thread-safe: RankIndex locks.
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

struct RankedEntry {
  int64_t player = 0;
  int64_t score = 0;
  int64_t achievedMicros = 0;
  int64_t rank = 0;  // 1 + the number of players with a higher score: ties share a rank
};

class RankOrder {
 public:
  // Keeps `score` if it beats the player's held one; an equal or lower score changes nothing,
  // so applying the same change twice, or an older one late, is harmless.
  void Apply(int64_t player, int64_t score, int64_t achievedMicros);
  void Clear();

  size_t Size() const { return tree.size(); }
  std::optional<RankedEntry> EntryOf(int64_t player) const;
  std::optional<size_t> PositionOf(int64_t player) const;
  // Up to `count` entries from position `first` (0 is the best).
  std::vector<RankedEntry> Entries(size_t first, size_t count) const;

 private:
  struct Key {
    int64_t negatedScore;
    int64_t achievedMicros;
    int64_t player;
    bool operator<(const Key& other) const {
      if (negatedScore != other.negatedScore) return negatedScore < other.negatedScore;
      if (achievedMicros != other.achievedMicros) return achievedMicros < other.achievedMicros;
      return player < other.player;
    }
  };
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;

  int64_t RankOfScore(int64_t score) const;
  RankedEntry Ranked(const Key& key) const;

  Tree tree;
  std::unordered_map<int64_t, Key> keyOfPlayer;
};
