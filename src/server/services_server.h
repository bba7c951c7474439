#pragma once
// The whole server: settings in, the schema migrated, every board's order loaded, the API served
// on its own threads, and a keeper thread that reads other servers' changes and counts the
// achievements' completions. Stop() ends the listening and the keeper; the destructor waits.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "server/accounts.h"
#include "server/achievement_reports.h"
#include "server/board_listing.h"
#include "server/connection_pool.h"
#include "server/game_catalog.h"
#include "server/http_api.h"
#include "server/player_names.h"
#include "server/promotion_feed.h"
#include "server/rank_index.h"
#include "server/score_reports.h"
#include "server/server_settings.h"
#include "server/service_clock.h"

class ServicesServer {
 public:
  explicit ServicesServer(ServerSettings settings);
  ~ServicesServer();

  // Binds the port (the one taken when the settings ask for any) and returns it.
  int Bind();
  // Serves until Stop().
  void Serve();
  void Stop();

 private:
  static void PrepareAll(pqxx::connection& connection);
  void Keep();

  const ServerSettings settings;
  ServiceClock clock;
  const GameCatalog catalog;
  ConnectionPool pool;
  // The board listings' reads, on the replica when one is set: a listing never waits for a
  // connection behind the reports' transactions.
  ConnectionPool readPool;
  RankIndex index;
  Accounts accounts;
  PlayerNames names;
  ScoreReports scores;
  AchievementReports achievements;
  BoardListing listing;
  PromotionFeed feed;
  httplib::Server http;
  HttpApi api;
  std::mutex keeperMutex;
  std::condition_variable keeperWake;
  bool stopping = false;
  int listeningSocket = -1;
  std::thread keeper;
};
