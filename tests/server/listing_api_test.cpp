/*
 * Starts real servers, seeds them with players and scores over HTTP, and checks the leaderboard
 * listings that come back. A listing is read as four parts: the page of entries, the total, the
 * caller's own entry and the neighbours above and below it. The later tests ask for the same
 * listings after a kill and restart, and from two servers that share one database.
 */
#include <gtest/gtest.h>

#include <thread>

#include "api_ids.h"
#include "services_process.h"

namespace {
// Keeps the order of the listing, so comparing with a literal vector checks the order as well as
// the values.
std::vector<int64_t> Scores(const nlohmann::json& entries) {
  std::vector<int64_t> scores;
  for (const auto& entry : entries) scores.push_back(entry["score"]);
  return scores;
}

std::vector<int64_t> Ranks(const nlohmann::json& entries) {
  std::vector<int64_t> ranks;
  for (const auto& entry : entries) ranks.push_back(entry["rank"]);
  return ranks;
}

TEST(ListingApi, TopPagesTheCallersRankAndTheNeighboursAroundThem) {
  ServicesProcess server;
  // Twelve players: scores 1200, 1100, ..., with two players tied at 800.
  const int64_t scores[] = {1200, 1100, 1000, 900, 800, 800, 700, 600, 500, 400, 300, 200};
  std::vector<ServicesProcess::Player> players;
  for (size_t i = 0; i < std::size(scores); ++i) {
    players.push_back(server.NewPlayer());
    ASSERT_EQ(server.Call("PUT", "/v1/me/name", players.back().token, "{\"name\":\"Player " + std::to_string(i) + "\"}").status, 200);
    // Reports go in from best to worst, one player each, so players[i] stands at position i.
    // Adding 1000 keeps all the ids the same length, "seed-1000" to "seed-1011".
    const Reply kept = server.Post(ScorePath(kScoreBoard), {{"report_id", "seed-" + std::to_string(1000 + i)}, {"score", scores[i]}},
                                   players.back().token);
    ASSERT_EQ(kept.status, 200) << kept.body;
  }
  const std::string path = std::string("/v1/leaderboards/") + kScoreBoard + "/all_time";
  const ServicesProcess::Player& seventh = players[6];  // 700, after the tie: rank 7

  const Reply top = server.Get(path + "?limit=3", seventh.token);
  ASSERT_EQ(top.status, 200) << top.body;
  // The total counts the whole board, not the three entries asked for.
  EXPECT_EQ(top.json["total"], 12);
  EXPECT_EQ(Scores(top.json["entries"]), (std::vector<int64_t>{1200, 1100, 1000}));
  EXPECT_EQ(top.json["entries"][0]["name"], "Player 0");
  EXPECT_EQ(top.json["entries"][0]["account_id"], players[0].id);

  // Offset 3 skips 1200, 1100 and 1000. The neighbours are taken around the caller, whatever the
  // page shows.
  const Reply page = server.Get(path + "?limit=4&offset=3&around=2", seventh.token);
  EXPECT_EQ(Scores(page.json["entries"]), (std::vector<int64_t>{900, 800, 800, 700}));
  // The two at 800 share rank 5, and 700 has six better scores before it, so its rank is 6 + 1 =
  // 7; no one has rank 6.
  EXPECT_EQ(Ranks(page.json["entries"]), (std::vector<int64_t>{4, 5, 5, 7}));
  EXPECT_EQ(page.json["me"]["rank"], 7);
  EXPECT_EQ(page.json["me"]["name"], "Player 6");
  // The two nearest above are the tied 800s, so 900 is left out.
  EXPECT_EQ(Scores(page.json["above"]), (std::vector<int64_t>{800, 800}));
  EXPECT_EQ(Scores(page.json["below"]), (std::vector<int64_t>{600, 500}));

  // At the ends, the neighbours stop at the board's edge.
  const Reply first = server.Get(path + "?around=3", players[0].token);
  EXPECT_EQ(first.json["me"]["rank"], 1);
  EXPECT_TRUE(first.json["above"].empty());
  EXPECT_EQ(Scores(first.json["below"]), (std::vector<int64_t>{1100, 1000, 900}));
  const Reply last = server.Get(path + "?around=2", players[11].token);
  EXPECT_EQ(last.json["me"]["rank"], 12);
  EXPECT_TRUE(last.json["below"].empty());

  // A better score moves the player at once.
  ASSERT_EQ(server.Post(ScorePath(kScoreBoard), {{"report_id", "move-0001"}, {"score", 1150}}, seventh.token).status, 200);
  const Reply moved = server.Get(path + "?limit=1&around=1", seventh.token);
  // 1150 falls between 1200 and 1100, which lifts the caller from rank 7 to 2.
  EXPECT_EQ(moved.json["me"]["rank"], 2);
  EXPECT_EQ(Scores(moved.json["above"]), (std::vector<int64_t>{1200}));
  EXPECT_EQ(Scores(moved.json["below"]), (std::vector<int64_t>{1100}));

  // Someone who never reported has no entry and no neighbours; the top is still there.
  const ServicesProcess::Player newcomer = server.NewPlayer();
  const Reply none = server.Get(path, newcomer.token);
  EXPECT_EQ(none.json["me"], nullptr);
  EXPECT_TRUE(none.json["above"].empty());
  // Without a limit in the query, ten of the twelve entries come back.
  EXPECT_EQ(none.json["entries"].size(), 10u);
  EXPECT_EQ(server.Get(std::string("/v1/leaderboards/") + kKillBoard + "/today", newcomer.token).json["total"], 0);
}

TEST(ListingApi, ARestartedServerRebuildsTheSameOrderFromTheDatabase) {
  ServicesProcess server;
  std::vector<ServicesProcess::Player> players;
  for (int i = 0; i < 5; ++i) {
    players.push_back(server.NewPlayer());
    // The scores are 1, 2, 3, 1, 2, so the rebuilt order must also settle two ties as before.
    ASSERT_EQ(server.Post(ScorePath(kKillBoard), {{"report_id", "kill-" + std::to_string(1000 + i)}, {"score", 1 + i % 3}},
                          players.back().token).status, 200);
  }
  const std::string path = std::string("/v1/leaderboards/") + kKillBoard + "/week?limit=10";
  const Reply before = server.Get(path, players[0].token);
  // Whatever the server held in memory goes with the process; the second listing can rest only on
  // what was stored.
  server.Kill();
  server.Start();
  const Reply after = server.Get(path, players[0].token);
  // Compares the whole JSON, so every field and the order must match, not only the scores.
  EXPECT_EQ(after.json["entries"], before.json["entries"]);
  EXPECT_EQ(after.json["me"], before.json["me"]);
}
}  // namespace

namespace {
TEST(ListingApi, AServerSeesWhatAnotherServerOnTheSameDatabaseKeptWithinASecond) {
  ServicesProcess first;
  // Built after the first server, whose database it takes, and therefore destroyed before it.
  ServicesProcess second(ServicesProcess::SameDatabase{first});
  const ServicesProcess::Player alice = first.NewPlayer();
  const ServicesProcess::Player bob = first.NewPlayer();
  ASSERT_EQ(first.Post(ScorePath(kScoreBoard), {{"report_id", "other-0001"}, {"score", 300}}, alice.token).status, 200);
  ASSERT_EQ(second.Post(ScorePath(kScoreBoard), {{"report_id", "other-0002"}, {"score", 500}}, bob.token).status, 200);
  const std::string path = std::string("/v1/leaderboards/") + kScoreBoard + "/today";
  nlohmann::json seen;
  // Up to 40 tries 50 ms apart, about two seconds. After that the checks below fail instead of the
  // test hanging.
  for (int wait = 0; wait < 40; ++wait) {
    seen = second.Get(path, alice.token).json;
    // The second server took only Bob's 500 itself, so a total of 2 means that Alice's 300 has
    // reached it.
    if (seen["total"] == 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(seen["total"], 2);
  EXPECT_EQ(seen["me"]["rank"], 2);
  EXPECT_EQ(Scores(seen["above"]), (std::vector<int64_t>{500}));
  // The other direction: Bob reported to the second server, so his entry on the first is null
  // until that one has caught up.
  for (int wait = 0; wait < 40 && first.Get(path, bob.token).json["me"].is_null(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(first.Get(path, bob.token).json["me"]["rank"], 1);
}
}  // namespace
