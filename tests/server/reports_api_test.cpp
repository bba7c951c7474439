/*
 * Posts scores, kills and achievement progress to a real server and checks what it accepts,
 * refuses and keeps. Each report carries an id, which ties a repeated report to its first answer.
 * The tests move the server's clock with SetClock, so plausibility over time, day and week changes
 * and completion times can be checked without waiting. Results are read back through the public
 * listings, and the refusals also in the server's log.
 */
#include <gtest/gtest.h>

#include <thread>

#include "api_ids.h"
#include "services_process.h"

namespace {
nlohmann::json Score(const char* id, int64_t score) { return {{"report_id", id}, {"score", score}}; }
nlohmann::json Progress(const char* id, double progress) { return {{"report_id", id}, {"progress", progress}}; }

// Gives the caller's own entry for one span, or JSON null when the player has none there, so check
// for null before reading a field.
nlohmann::json Own(const ServicesProcess& server, const std::string& token, const char* board, const char* span) {
  const Reply listing = server.Get(std::string("/v1/leaderboards/") + board + "/" + span, token);
  EXPECT_EQ(listing.status, 200) << listing.body;
  return listing.json["me"];
}

TEST(ReportsApi, ScoresNoLevelCanGiveAndKillsFasterThanTheGameAreRefusedAndLogged) {
  ServicesProcess server;
  // Set before the player is made, so the account's age counts from this moment.
  server.SetClock("2027-03-01T12:00:00Z");
  const ServicesProcess::Player player = server.NewPlayer();

  // The limit itself passes and one more is refused, which pins the bound at exactly 2619.
  EXPECT_EQ(server.Post(ScorePath(kScoreBoard), Score("score-0001", kHighestLevelScore), player.token).status, 200);
  const Reply tooHigh = server.Post(ScorePath(kScoreBoard), Score("score-0002", kHighestLevelScore + 1), player.token);
  EXPECT_EQ(tooHigh.status, 409);
  EXPECT_EQ(tooHigh.json["error"]["code"], "implausible");
  // A negative score is a bad request, 400, and not an implausible one, 409.
  EXPECT_EQ(server.Post(ScorePath(kScoreBoard), Score("score-0003", -1), player.token).status, 400);

  // A new account, a second old: every virus of the busiest level at once, and one spawn.
  EXPECT_EQ(server.Post(ScorePath(kKillBoard), Score("kill-00001", 9), player.token).status, 409);
  EXPECT_EQ(server.Post(ScorePath(kKillBoard), Score("kill-00002", 5), player.token).status, 200);
  // An hour later: at most 7 more than the last, plus one per 1.219 s spawn interval (the table's quickest).
  server.SetClock("2027-03-01T13:00:00Z");
  // An hour holds 3600 / 1.219 = 2953.2 intervals, rounded up to 2954. The bound is then 5 + 7 +
  // 2954 = 2966, and 2967 is one too many. The 5 comes from the last accepted report, not the
  // refused 9.
  EXPECT_EQ(server.Post(ScorePath(kKillBoard), Score("kill-00003", 5 + 7 + 2954 + 1), player.token).status, 409);
  EXPECT_EQ(server.Post(ScorePath(kKillBoard), Score("kill-00004", 2000), player.token).status, 200);
  EXPECT_EQ(Own(server, player.token, kKillBoard, "all_time")["score"], 2000);

  // Just below 0, just above 100 and far beyond. Unlike a negative score, these are answered with
  // 409.
  for (double refused : {-0.5, 100.01, 1e300}) {
    const Reply reply = server.Post(ProgressPath(kFirstAchievement), Progress(("p-refused-" + std::to_string(static_cast<int>(refused))).c_str(), refused), player.token);
    EXPECT_EQ(reply.status, 409) << refused;
  }
  const std::string log = server.Log();
  // 2620 is kHighestLevelScore + 1, the first score refused above.
  EXPECT_NE(log.find("refused: player " + player.id + " score 2620"), std::string::npos) << log;
  EXPECT_NE(log.find("refused: player " + player.id + " kills 9"), std::string::npos) << log;
  EXPECT_NE(log.find("refused: player " + player.id + " progress -0.5"), std::string::npos) << log;
}

TEST(ReportsApi, ARetriedReportGetsTheSameAnswerAndChangesNothing) {
  ServicesProcess server;
  const ServicesProcess::Player player = server.NewPlayer();
  const Reply first = server.Post(ScorePath(kScoreBoard), Score("retry-0001", 500), player.token);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json["kept"]["all_time"], true);
  ASSERT_EQ(server.Post(ScorePath(kScoreBoard), Score("retry-0002", 700), player.token).status, 200);

  // The first report again, after a better one: the same answer, and 700 stays.
  const Reply retry = server.Post(ScorePath(kScoreBoard), Score("retry-0001", 500), player.token);
  EXPECT_EQ(retry.status, 200);
  // The bodies must match to the byte. The retry still says that 500 was kept as the all-time
  // best, although 700 has replaced it, so the answer is the first one and not a new judgement.
  EXPECT_EQ(retry.body, first.body);
  EXPECT_EQ(Own(server, player.token, kScoreBoard, "all_time")["score"], 700);

  // The same id with another score is a different report: it gets neither the old answer nor a
  // place on the board, though 900 would beat 700.
  const Reply reused = server.Post(ScorePath(kScoreBoard), Score("retry-0001", 900), player.token);
  EXPECT_EQ(reused.status, 409);
  EXPECT_EQ(reused.json["error"]["code"], "report_id_reused");
  EXPECT_EQ(Own(server, player.token, kScoreBoard, "all_time")["score"], 700);

  // A refusal is an answer too: sent again, it is the same refusal.
  const Reply refused = server.Post(ScorePath(kScoreBoard), Score("retry-0003", 99999), player.token);
  EXPECT_EQ(server.Post(ScorePath(kScoreBoard), Score("retry-0003", 99999), player.token).body, refused.body);

  // The same report sent eight times at once: one answer, kept once.
  std::vector<std::string> answers(8);
  std::vector<std::thread> senders;
  // Each thread writes only its own element of a vector that already has its full size, so no lock
  // is needed.
  for (size_t i = 0; i < answers.size(); ++i)
    senders.emplace_back([&, i] { answers[i] = server.Post(ProgressPath(kFirstAchievement), Progress("burst-0001", 40), player.token).body; });
  for (std::thread& sender : senders) sender.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, answers[0]);
  EXPECT_NE(answers[0].find("\"progress\":40.0"), std::string::npos) << answers[0];

  // Another player's report id is their own.
  const ServicesProcess::Player other = server.NewPlayer();
  // A score of 10 is this player's first and so their best. Had ids been shared between players,
  // this would have been refused as reused.
  EXPECT_EQ(server.Post(ScorePath(kScoreBoard), Score("retry-0001", 10), other.token).json["kept"]["all_time"], true);
}

TEST(ReportsApi, SpansRollOverAtUtcMidnightAndOnMonday) {
  // The clock moves more than two days ahead in this test; the long session keeps the one token
  // valid throughout.
  ServicesProcess server({"--session-hours", "1000"});
  const ServicesProcess::Player player = server.NewPlayer();
  // Returns only the flags that tell for which spans the score became the best.
  auto report = [&](const char* id, int64_t score) {
    return server.Post(ScorePath(kScoreBoard), Score(id, score), player.token).json["kept"];
  };
  // -1 stands for no entry in the span. It can't be mistaken for a score, since negative scores
  // are refused.
  auto best = [&](const char* span) {
    const nlohmann::json own = Own(server, player.token, kScoreBoard, span);
    return own.is_null() ? -1 : own["score"].get<int64_t>();
  };
  server.SetClock("2027-01-02T23:59:50Z");  // a Saturday
  report("span-0001", 300);
  server.SetClock("2027-01-03T00:00:10Z");  // Sunday: a new day, the same week
  EXPECT_EQ(best("today"), -1);
  EXPECT_EQ(best("week"), 300);
  // 200 is the first score of Sunday but below Saturday's 300, which still counts for the week and
  // for all time.
  EXPECT_EQ(report("span-0002", 200), (nlohmann::json{{"today", true}, {"week", false}, {"all_time", false}}));
  server.SetClock("2027-01-03T23:59:59Z");
  // The last second of Sunday still belongs to the day and the week of the report.
  EXPECT_EQ(best("today"), 200);
  server.SetClock("2027-01-04T00:00:01Z");  // Monday: a new week
  EXPECT_EQ(best("today"), -1);
  EXPECT_EQ(best("week"), -1);
  EXPECT_EQ(best("all_time"), 300);
  // Far below the all-time 300, yet the best of the new day and week, as each span is judged on
  // its own.
  report("span-0003", 100);
  EXPECT_EQ(best("today"), 100);
  EXPECT_EQ(best("week"), 100);
  const Reply listing = server.Get(std::string("/v1/leaderboards/") + kScoreBoard + "/week", player.token);
  // The period starts at Monday's midnight, not at the moment of the first report.
  EXPECT_EQ(listing.json["period_start"], "2027-01-04T00:00:00Z");
  server.SetClock("2027-01-05T10:00:00Z");
  report("span-0004", 50);
  EXPECT_EQ(best("today"), 50);
  // Tuesday's 50 is the best of its day only; Monday's 100 still leads the week.
  EXPECT_EQ(best("week"), 100);
}

TEST(ReportsApi, AchievementsKeepTheHighestProgressCompleteOnceAndShowTheShareOfPlayers) {
  ServicesProcess server({"--session-hours", "1000"});
  server.SetClock("2027-03-01T12:00:00Z");
  const ServicesProcess::Player alice = server.NewPlayer();
  const ServicesProcess::Player bob = server.NewPlayer();
  // These two never report anything. They make four players in all, so one completion is a share
  // of 1 / 4 = 0.25.
  server.NewPlayer();
  server.NewPlayer();
  EXPECT_EQ(server.Post(ProgressPath(kFirstAchievement), Progress("ach-00001", 60), alice.token).json["progress"], 60.0);
  // The answer gives the progress that is kept, not the 30 just sent.
  EXPECT_EQ(server.Post(ProgressPath(kFirstAchievement), Progress("ach-00002", 30), alice.token).json["progress"], 60.0);
  const Reply done = server.Post(ProgressPath(kFirstAchievement), Progress("ach-00003", 100), alice.token);
  EXPECT_EQ(done.json["completed"], true);
  EXPECT_EQ(done.json["completed_at"], "2027-03-01T12:00:00Z");
  server.SetClock("2027-03-02T12:00:00Z");
  // Reaching 100 again a day later leaves the first completion time as it was.
  EXPECT_EQ(server.Post(ProgressPath(kFirstAchievement), Progress("ach-00004", 100), alice.token).json["completed_at"],
            "2027-03-01T12:00:00Z");
  EXPECT_EQ(server.Post(ProgressPath(kLastAchievement), Progress("ach-00005", 100), bob.token).status, 200);
  EXPECT_EQ(server.Post(ProgressPath("no-such-achievement"), Progress("ach-00006", 1), bob.token).status, 404);

  // The shares are counted every ten seconds.
  nlohmann::json list;
  // 40 tries half a second apart wait up to 20 seconds, long enough for a count to fall within
  // them.
  for (int wait = 0; wait < 40; ++wait) {
    list = server.Get("/v1/achievements", alice.token).json["achievements"];
    // 0.25 is exact in binary, so comparing with == is reliable here.
    if (list[0]["completed_share"] == 0.25) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0]["achievement"], kFirstAchievement);
  EXPECT_EQ(list[0]["completed"], true);
  EXPECT_EQ(list[0]["progress"], 100.0);
  EXPECT_EQ(list[0]["completed_share"], 0.25);
  EXPECT_EQ(list[11]["achievement"], kLastAchievement);
  // Bob completed this one and Alice did not: the flag is the caller's own, while the share covers
  // all players.
  EXPECT_EQ(list[11]["completed"], false);
  EXPECT_EQ(list[11]["completed_share"], 0.25);
  EXPECT_EQ(list[5]["completed_share"], 0.0);
}
}  // namespace
