#pragma once
// A board and span as a player sees it: a page of the top entries, the caller's own entry with
// rank, and the players just above and below the caller, each with a display name.
#include <cstdint>
#include <string>
#include <vector>

#include <pqxx/pqxx>

#include "server/connection_pool.h"
#include "server/game_catalog.h"
#include "server/rank_index.h"
#include "server/service_clock.h"

struct ListingRequest {
  int board;
  Span span;
  size_t offset;
  size_t limit;
  size_t around;
};

class BoardListing {
 public:
  BoardListing(ConnectionPool& inPool, const ServiceClock& inClock, const GameCatalog& inCatalog, RankIndex& inIndex)
      : pool(inPool), clock(inClock), catalog(inCatalog), index(inIndex) {}
  static void Prepare(pqxx::connection& connection);

  std::string List(int64_t player, const ListingRequest& request);

 private:
  ConnectionPool& pool;
  const ServiceClock& clock;
  const GameCatalog& catalog;
  RankIndex& index;
};
