#pragma once
// A score reported to a board: refused (409, logged) when no level of the game could give it or,
// for the kill board, when it grew faster than the game can kill since the last report; otherwise
// kept for each span (today, this week, all time) where it beats the player's best. Answered only
// once committed; the same report id gets the same answer.
#include <cstdint>
#include <string>

#include <pqxx/pqxx>

#include "server/connection_pool.h"
#include "server/game_catalog.h"
#include "server/rank_index.h"
#include "server/report_ledger.h"
#include "server/service_clock.h"

class ScoreReports {
 public:
  ScoreReports(ConnectionPool& inPool, const ServiceClock& inClock, const GameCatalog& inCatalog, RankIndex& inIndex)
      : pool(inPool), clock(inClock), catalog(inCatalog), index(inIndex) {}
  static void Prepare(pqxx::connection& connection);

  RecordedAnswer Report(int64_t player, int board, const std::string& reportId, int64_t score);

 private:
  // Empty when plausible, else why not.
  std::string Implausibility(pqxx::work& work, int64_t player, int board, int64_t score, int64_t now) const;
  RecordedAnswer Keep(pqxx::work& work, int64_t player, int board, int64_t score, int64_t now, bool (&kept)[kSpanCount]) const;

  ConnectionPool& pool;
  const ServiceClock& clock;
  const GameCatalog& catalog;
  RankIndex& index;
};
