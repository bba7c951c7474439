/*
 * Ties the HTTP server to the services that do the work. Every endpoint handler has the signature
 * of Call, so Route can take any of them in one form, together with the Access it demands. Serve
 * gets that access and the Call for one request, and Admit takes a Caller it can fill in before a
 * handler sees it as const. cpp-httplib runs handlers on several threads, so whatever a handler
 * touches beyond its own request and response is shared between calls.
 */
#pragma once
// The versioned HTTP/JSON API (/v1/...) on cpp-httplib: routes, the bearer token of every call
// but account creation and sign-in, body caps, rate limits per account and per address, CORS for
// the web build, and one JSON error for every refusal.
#include <cstdint>
#include <functional>
#include <string>

#include <httplib.h>

#include "server/accounts.h"
#include "server/achievement_reports.h"
#include "server/board_listing.h"
#include "server/game_catalog.h"
#include "server/player_names.h"
#include "server/promotion_feed.h"
#include "server/rate_limiter.h"
#include "server/score_reports.h"
#include "server/server_settings.h"
#include "server/service_clock.h"

// Holds references only: copying it into HttpApi copies no service, and each object named here
// must outlive the HttpApi.
struct ApiParts {
  const ServerSettings& settings;
  ServiceClock& clock;
  ConnectionPool& pool;
  const GameCatalog& catalog;
  Accounts& accounts;
  PlayerNames& names;
  ScoreReports& scores;
  AchievementReports& achievements;
  BoardListing& listing;
  PromotionFeed& feed;
};

class HttpApi {
 public:
  HttpApi(httplib::Server& server, ApiParts parts);

 private:
  enum class Access { Anyone, Player };
  struct Caller {
    std::string address;
    int64_t player = 0;
  };
  using Call = std::function<void(const httplib::Request&, httplib::Response&, const Caller&)>;

  void Route(const char* method, const char* pattern, Access access, Call call);
  void Serve(const httplib::Request& request, httplib::Response& response, Access access, const Call& call);
  // Gets no response object and returns nothing, so it cannot write a refusal itself; what it
  // learns goes into `caller`.
  void Admit(const httplib::Request& request, Access access, Caller& caller);
  std::string AddressOf(const httplib::Request& request) const;
  void AllowOrigin(const httplib::Request& request, httplib::Response& response) const;
  static void Json(httplib::Response& response, int status, const std::string& body);

  void CreateAccount(const httplib::Request&, httplib::Response&, const Caller&);
  void SignIn(const httplib::Request&, httplib::Response&, const Caller&);
  void Me(const httplib::Request&, httplib::Response&, const Caller&);
  void SetName(const httplib::Request&, httplib::Response&, const Caller&);
  void ReportScore(const httplib::Request&, httplib::Response&, const Caller&);
  void ListBoard(const httplib::Request&, httplib::Response&, const Caller&);
  void ReportProgress(const httplib::Request&, httplib::Response&, const Caller&);
  void ListAchievements(const httplib::Request&, httplib::Response&, const Caller&);
  void Feed(const httplib::Request&, httplib::Response&, const Caller&);
  void FeedPicture(const httplib::Request&, httplib::Response&, const Caller&);
  void Health(const httplib::Request&, httplib::Response&, const Caller&);
  void SetClock(const httplib::Request&, httplib::Response&, const Caller&);

  httplib::Server& server;
  ApiParts parts;
  // Each limiter locks its own table, so no lock is needed here. Their mutexes also mean an
  // HttpApi can be neither copied nor moved.
  RateLimiter accountLimit;
  RateLimiter addressLimit;
  RateLimiter signupLimit;
};
