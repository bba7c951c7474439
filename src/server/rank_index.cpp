#include "server/rank_index.h"

#include <algorithm>

#include "server/service_clock.h"

namespace {
// Reads to look back over: at a quarter second each, two seconds for a transaction between
// taking its sequence number and committing.
constexpr size_t kReadsLookedBack = 8;
constexpr int kChangesPerRead = 20'000;
}  // namespace

void RankIndex::Prepare(pqxx::connection& connection) {
  connection.prepare("load_board",
                     "SELECT player_id, score, achieved_us FROM board_scores WHERE board = $1 AND span = $2 AND period = $3");
  connection.prepare("changes_since",
                     "SELECT board, span, period, player_id, score, achieved_us, seq FROM board_scores "
                     "WHERE seq > $1 ORDER BY seq LIMIT $2");
  connection.prepare("highest_change", "SELECT coalesce(max(seq), 0) FROM board_scores");
}

int32_t RankIndex::PeriodOf(Span span, int64_t nowMicros) {
  switch (span) {
    case Span::Today: return ServiceClock::DayOf(nowMicros);
    case Span::Week: return ServiceClock::WeekOf(nowMicros);
    case Span::AllTime: return 0;
  }
  return 0;
}

void RankIndex::Apply(int board, Span span, int32_t period, int64_t player, int64_t score, int64_t achievedMicros) {
  Board& held = At(board, span);
  std::unique_lock lock(held.mutex);
  // A change for a period not loaded yet is in the database and comes in with the load.
  if (held.period == period) held.order.Apply(player, score, achievedMicros);
}

void RankIndex::Read(int board, Span span, int32_t period, const std::function<void(const RankOrder&)>& read) {
  Board& held = At(board, span);
  {
    std::shared_lock lock(held.mutex);
    if (held.period == period) {
      read(held.order);
      return;
    }
  }
  std::unique_lock lock(held.mutex);
  if (held.period != period) Load(board, span, held, period);
  read(held.order);
}

void RankIndex::Load(int board, Span span, Board& held, int32_t period) {
  const pqxx::result rows = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("load_board", board, static_cast<int>(span), period);
  });
  held.order.Clear();
  for (const auto& row : rows) held.order.Apply(row[0].as<int64_t>(), row[1].as<int64_t>(), row[2].as<int64_t>());
  held.period = period;
}

void RankIndex::CatchUp() {
  std::lock_guard lock(catchUpMutex);
  if (highestSeenPerRead.empty()) {
    // Loads at start read everything up to now; what commits from here on is caught up.
    highestSeenPerRead.push_back(pool.With([](pqxx::connection& connection) {
      pqxx::read_transaction read(connection);
      return read.exec_prepared1("highest_change")[0].as<int64_t>();
    }));
    return;
  }
  const int64_t from = highestSeenPerRead.front();
  const pqxx::result rows = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("changes_since", from, kChangesPerRead);
  });
  int64_t highest = highestSeenPerRead.back();
  for (const auto& row : rows) {
    Apply(row[0].as<int>(), static_cast<Span>(row[1].as<int>()), row[2].as<int32_t>(), row[3].as<int64_t>(),
          row[4].as<int64_t>(), row[5].as<int64_t>());
    highest = std::max(highest, row[6].as<int64_t>());
  }
  highestSeenPerRead.push_back(highest);
  // A full read means more is waiting: move on from its end rather than from the look-back.
  if (rows.size() == static_cast<size_t>(kChangesPerRead)) highestSeenPerRead.assign(1, highest);
  while (highestSeenPerRead.size() > kReadsLookedBack) highestSeenPerRead.pop_front();
}
