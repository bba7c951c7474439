#pragma once
// Achievement progress: the highest reported is kept, 100 completes it and records the moment.
// Progress outside 0..100 is refused (409, logged). The list gives each of the game's
// achievements with the caller's progress and the share of all players who completed it; the
// shares are counted again every ten seconds, not per call.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/pqxx>

#include "server/connection_pool.h"
#include "server/game_catalog.h"
#include "server/report_ledger.h"
#include "server/service_clock.h"

class AchievementReports {
 public:
  AchievementReports(ConnectionPool& inPool, const ServiceClock& inClock, const GameCatalog& inCatalog)
      : pool(inPool), clock(inClock), catalog(inCatalog) {}
  static void Prepare(pqxx::connection& connection);

  RecordedAnswer Report(int64_t player, int achievement, const std::string& reportId, double progress);
  std::string List(int64_t player);
  void CountCompletions();

 private:
  ConnectionPool& pool;
  const ServiceClock& clock;
  const GameCatalog& catalog;
  std::mutex sharesMutex;
  std::vector<double> completedShare;
};
