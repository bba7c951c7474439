#pragma once
// Every board's order for the current period of each span, in memory, so a rank among a
// million players and the players around it cost microseconds instead of a count over the board.
// Loaded from the database at start and when a span rolls into a new period, kept in step by
// each committed improvement of this server and, for the others behind the same database, by
// reading the changes in sequence order every quarter second.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include <pqxx/pqxx>

#include "server/connection_pool.h"
#include "server/rank_order.h"

enum class Span { Today = 0, Week = 1, AllTime = 2 };

inline constexpr int kBoardCount = 2;
inline constexpr int kSpanCount = 3;

class RankIndex {
 public:
  explicit RankIndex(ConnectionPool& inPool) : pool(inPool) {}
  static void Prepare(pqxx::connection& connection);
  static int32_t PeriodOf(Span span, int64_t nowMicros);

  void Apply(int board, Span span, int32_t period, int64_t player, int64_t score, int64_t achievedMicros);
  // Runs `read` on the board's order for `period` under a shared lock, loading it first if the
  // span has rolled into that period.
  void Read(int board, Span span, int32_t period, const std::function<void(const RankOrder&)>& read);
  // Reads other servers' changes since the last call.
  void CatchUp();

 private:
  struct Board {
    std::shared_mutex mutex;
    int32_t period = INT32_MIN;
    RankOrder order;
  };
  Board& At(int board, Span span) { return boards[static_cast<size_t>(board * kSpanCount + static_cast<int>(span))]; }
  void Load(int board, Span span, Board& held, int32_t period);

  ConnectionPool& pool;
  std::array<Board, kBoardCount * kSpanCount> boards;
  // Sequence numbers are handed out before commit, so a change can become visible after a higher
  // one: each read goes back to the highest number seen a few reads ago.
  std::mutex catchUpMutex;
  std::deque<int64_t> highestSeenPerRead;
};
