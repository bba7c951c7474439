/*
 * Starts a real server process for each test, sends it HTTP calls and checks the replies: refused
 * input, rate limits, cross-origin headers and the promotion feed. The ServicesProcess constructor
 * creates a new database, so accounts and scores made by one test cannot show up in another. Flags
 * given to it follow the harness's defaults on the command line, which is how one test sets tight
 * limits while the others run under wide ones. Signed-in players come from NewPlayer, which spends
 * two calls of its own before the test makes its first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <pqxx/pqxx>

#include "api_ids.h"
#include "services_process.h"

namespace {
// One request and the refusal it must meet, given as the HTTP status and the error.code inside the
// JSON body. Paths and bodies are owned strings because some are put together at run time.
struct BadCall {
  const char* method;
  std::string path;
  std::string body;
  int status;
  const char* code;
};

TEST(RequestsApi, EveryCallRefusesWhatItCannotUseWithOneJsonError) {
  ServicesProcess server;
  const ServicesProcess::Player player = server.NewPlayer();
  const std::string scores = ScorePath(kScoreBoard);
  const std::string progress = ProgressPath(kFirstAchievement);
  const std::string board = std::string("/v1/leaderboards/") + kScoreBoard;
  // The score rows vary a body like {"report_id":"abcdefgh","score":1} a little at a time.
  // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer. The 2000-character
  // report_id must answer 413 rather than 400, so size decides before the form of the field does.
  // In the picture row %2F is an encoded slash, so the name arrives as one path segment that
  // decodes to "../secret.png".
  const BadCall calls[] = {
      {"POST", scores, "not json", 400, "invalid_request"},
      {"POST", scores, "[1,2]", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"abcdefgh"})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"abcdefgh","score":"12"})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"abcdefgh","score":1.5})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"abcdefgh","score":18446744073709551615})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"short","score":1})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"has space!","score":1})", 400, "invalid_request"},
      {"POST", scores, R"({"report_id":"abcdefgh","score":1,"admin":true})", 400, "invalid_request"},
      {"POST", scores, "{\"report_id\":\"" + std::string(2000, 'a') + "\",\"score\":1}", 413, "too_large"},
      {"POST", ScorePath("CgkIunknown"), R"({"report_id":"abcdefgh","score":1})", 404, "not_found"},
      {"POST", progress, R"({"report_id":"abcdefgh","progress":"full"})", 400, "invalid_request"},
      {"POST", ProgressPath("CgkIunknown"), R"({"report_id":"abcdefgh","progress":1})", 404, "not_found"},
      {"GET", board + "/yesterday", "", 404, "not_found"},
      {"GET", "/v1/leaderboards/CgkIunknown/today", "", 404, "not_found"},
      {"GET", board + "/today?limit=0", "", 400, "invalid_request"},
      {"GET", board + "/today?limit=101", "", 400, "invalid_request"},
      {"GET", board + "/today?limit=ten", "", 400, "invalid_request"},
      {"GET", board + "/today?around=26", "", 400, "invalid_request"},
      {"GET", board + "/today?offset=-1", "", 400, "invalid_request"},
      {"GET", "/v1/feed", "", 400, "invalid_request"},
      {"GET", "/v1/feed/pictures/..%2Fsecret.png", "", 404, "not_found"},
      {"GET", "/v1/nothing-here", "", 404, "not_found"},
      {"PUT", "/v1/me/name", R"({"name":null})", 400, "invalid_request"},
  };
  for (const BadCall& call : calls) {
    // A valid token goes with each call, so a refusal here comes from the path, query or body and
    // not from a missing sign-in.
    const Reply reply = server.Call(call.method, call.path, player.token, call.body);
    EXPECT_EQ(reply.status, call.status) << call.method << " " << call.path.substr(0, 80) << " " << call.body.substr(0, 80);
    // The reply is const, so these lookups cannot add keys: if the body was not JSON, json is null
    // and the lookup throws, which ends the test at that row.
    EXPECT_EQ(reply.json["error"]["code"], call.code) << call.path.substr(0, 80) << " " << reply.body;
  }
  // The id begins with digits on purpose: a parser that stopped at the first letter would read 12
  // and go on to look for that account.
  const Reply signIn = server.Post("/v1/sessions", {{"account_id", "12abc"}, {"secret", "x"}});
  EXPECT_EQ(signIn.status, 400);
  // Nothing above was kept.
  EXPECT_EQ(server.Get(board + "/all_time", player.token).json["total"], 0);
}

TEST(RequestsApi, CallsBeyondTheRateOfAnAccountOrAnAddressWaitWithRetryAfter) {
  // Each value is a refill rate per second and a burst, as the checks below bear out: 1/3 lets
  // three calls through and then asks for 1 second, while 0.01/3 lets three accounts be made and
  // then asks for 1 / 0.01 = 100 seconds.
  ServicesProcess server({"--account-rate", "1/3", "--address-rate", "100/40", "--signup-rate", "0.01/3"});
  const ServicesProcess::Player player = server.NewPlayer();
  // These calls use up the burst of three. The fourth must follow within the second it takes to
  // refill one, so nothing slow belongs between them.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server.Get("/v1/me", player.token).status, 200) << i;
  const Reply limited = server.Get("/v1/me", player.token);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.json["error"]["code"], "rate_limited");
  EXPECT_EQ(limited.retryAfter, "1");
  // Another account from the same address is not held back by the first one's rate.
  const ServicesProcess::Player other = server.NewPlayer();
  EXPECT_EQ(server.Get("/v1/me", other.token).status, 200);
  // Two accounts made, the third allowed, then the address waits for its next new account.
  EXPECT_EQ(server.Post("/v1/accounts", nlohmann::json::object()).status, 201);
  const Reply signups = server.Post("/v1/accounts", nlohmann::json::object());
  EXPECT_EQ(signups.status, 429);
  EXPECT_EQ(signups.retryAfter, "100");
  // The address as a whole: 40 at once, whoever calls.
  int refused = 0;
  // Refill goes on at 100 a second while the loop runs, so more than 40 of the 60 calls may pass.
  // The test therefore asks only for some refusal, not for exactly 20.
  for (int i = 0; i < 60; ++i) refused += server.Get("/v1/health", "").status == 429;
  EXPECT_GT(refused, 0);
}

TEST(RequestsApi, OnlyTheWebBuildsOriginMayCallAcrossOrigins) {
  ServicesProcess server({"--cors-origin", "https://play.pillstorm.example"});
  const ServicesProcess::Player player = server.NewPlayer();
  const Reply allowed = server.Call("GET", "/v1/me", player.token, "", {{"Origin", "https://play.pillstorm.example"}});
  EXPECT_EQ(allowed.allowOrigin, "https://play.pillstorm.example");
  const Reply other = server.Call("GET", "/v1/me", player.token, "", {{"Origin", "https://evil.example"}});
  // A header that is absent reads as an empty string, so this means no origin was allowed.
  EXPECT_EQ(other.allowOrigin, "");
  // Browsers send a preflight without credentials, so it has to succeed with no token.
  const Reply preflight = server.Call("OPTIONS", "/v1/me", "", "", {{"Origin", "https://play.pillstorm.example"}});
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.allowOrigin, "https://play.pillstorm.example");
}

TEST(RequestsApi, TheFeedServesThePromotionLineAndItsPicture) {
  const std::string pictures = std::string(PILLSTORM_TEST_SCRATCH_DIR) + "/pictures";
  std::filesystem::create_directories(pictures);
  // Holds CR LF and a lone LF, which a text-mode conversion could change; hence the binary stream
  // and the byte-for-byte comparison below.
  const std::string png = "\x89PNG\r\n\x1a\nnot really";
  std::ofstream(pictures + "/spring.png", std::ios::binary) << png;
  ServicesProcess server({"--pictures", pictures, "--public-url", "https://services.pillstorm.example"});
  const ServicesProcess::Player player = server.NewPlayer();
  // The promotions table is still empty here. The same server must show the rows added next, so an
  // empty answer may not be held on to.
  EXPECT_EQ(server.Get("/v1/feed?output=tsv", player.token).body, "");
  {
    pqxx::connection connection(server.DatabaseAddress());
    pqxx::work work(connection);
    work.exec("INSERT INTO promotions (position, picture, link, name, active) VALUES "
              "(2, 'spring.png', 'https://play.google.com/store/apps/details?id=com.example.two', 'Two', true), "
              "(1, 'old.png', 'https://example.com/old', 'Old', false), "
              "(3, 'spring.png', 'https://example.com/three', 'Three', true)");
    // Without the commit, the transaction rolls back when it is destroyed and the server sees no
    // rows.
    work.commit();
  }
  // The game reads the feed before anyone signs in, as a plain GET.
  const Reply feed = server.Get("/v1/feed?output=tsv", "");
  EXPECT_EQ(feed.status, 200);
  // Position 1 is inactive and position 3 comes later, so only the row at position 2 is served.
  // The picture's address is built on --public-url, not on the local port.
  EXPECT_EQ(feed.body,
            "https://services.pillstorm.example/v1/feed/pictures/spring.png,"
            "https://play.google.com/store/apps/details?id=com.example.two,Two\n");
  const Reply picture = server.Get("/v1/feed/pictures/spring.png", "");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.body, png);
  EXPECT_EQ(server.Get("/v1/feed/pictures/missing.png", player.token).status, 404);
}
}  // namespace
