// Nothing acknowledged is lost: clients that retry each report until it is answered keep sending
// while PostgreSQL is stopped and started, or while the server is killed and started again.
// Afterwards every acknowledged report is in the database, once, and every answer was either
// right or "try again".
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <pqxx/pqxx>

#include "api_ids.h"
#include "services_process.h"

namespace {
// Each client is one thread with one player. At up to 100 steps a client, a run sends at most 8 *
// 100 = 800 distinct reports.
constexpr int kClients = 8;

// A report answered with 200, and so one the database must hold afterwards.
struct Acknowledged {
  std::string player;
  std::string reportId;
  double progress;
};

// Starts posting as soon as it is built and records every answer under the mutex. The lists may be
// read without the lock only after Finish() has joined the clients.
class ReportLoad {
 public:
  // All players exist before the first thread starts: Send() holds a reference into the vector,
  // which a later push_back could leave dangling.
  explicit ReportLoad(ServicesProcess& target) : server(target) {
    for (int i = 0; i < kClients; ++i) players.push_back(server.NewPlayer());
    for (int i = 0; i < kClients; ++i) clients.emplace_back([this, i] { Send(i); });
  }
  // Destroying a thread that is still joinable ends the process, so the clients are joined on
  // every way out of a test.
  ~ReportLoad() { Finish(); }

  // A client in the middle of a retry gives its report up, and that report stays unacknowledged.
  // The joinable() check makes a second call, as from the destructor, do nothing.
  void Finish() {
    running = false;
    for (std::thread& client : clients)
      if (client.joinable()) client.join();
  }
  // Waits without a deadline, so the count must stay within the 800 reports the clients can send.
  void WaitForAcknowledged(size_t count) {
    while (AcknowledgedCount() < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  size_t AcknowledgedCount() {
    std::lock_guard lock(mutex);
    return acknowledged.size();
  }

  std::vector<ServicesProcess::Player> players;
  std::mutex mutex;
  std::vector<Acknowledged> acknowledged;
  std::map<int, int> statuses;  // every answer, by status; 0: no connection

 private:
  // One player per client: progress 1, 2, ... on the first achievement, each report retried
  // under its id until it is answered.
  void Send(int index) {
    const ServicesProcess::Player& player = players[static_cast<size_t>(index)];
    for (int step = 1; running && step <= 100; ++step) {
      // Built outside the retry loop, so every attempt at a step carries the same id, such as
      // "fault-3-17", and an attempt whose answer was lost is not a new report.
      const std::string id = "fault-" + std::to_string(index) + "-" + std::to_string(step);
      for (;;) {
        const Reply reply = server.Post(ProgressPath(kFirstAchievement), {{"report_id", id}, {"progress", step}}, player.token);
        // Taken only once the answer is in, so the posts themselves run in parallel.
        std::lock_guard lock(mutex);
        ++statuses[reply.status];
        if (reply.status == 200) {
          EXPECT_EQ(reply.json["progress"], static_cast<double>(step)) << reply.body;
          acknowledged.push_back({player.id, id, static_cast<double>(step)});
          break;
        }
        // Looked at only after a failed attempt: a 200 that arrives while stopping is still
        // recorded.
        if (!running) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  ServicesProcess& server;
  std::atomic<bool> running{true};
  std::vector<std::thread> clients;
};

// Asks PostgreSQL directly, not through the server. Call it after Finish(), since it reads the
// acknowledged list without the lock.
void ExpectEveryAcknowledgedReportKeptOnce(const ServicesProcess& server, ReportLoad& load) {
  pqxx::connection connection(server.DatabaseAddress());
  pqxx::read_transaction read(connection);
  std::map<std::string, double> highest;
  for (const Acknowledged& report : load.acknowledged) {
    const pqxx::result kept = read.exec_params("SELECT status FROM reports WHERE player_id = $1 AND report_id = $2",
                                               report.player, report.reportId);
    ASSERT_EQ(kept.size(), 1u) << report.reportId;
    EXPECT_EQ(kept[0][0].as<int>(), 200) << report.reportId;
    highest[report.player] = std::max(highest[report.player], report.progress);
  }
  for (const auto& [player, progress] : highest) {
    const pqxx::result held = read.exec_params("SELECT progress FROM achievement_progress WHERE player_id = $1", player);
    ASSERT_EQ(held.size(), 1u);
    // More than the acknowledged progress is right too: step 18 may have been kept while its
    // answer was lost, leaving 17 as the highest acknowledged.
    EXPECT_GE(held[0][0].as<double>(), progress) << player;
  }
  // Each report id once: the ledger holds no more rows than ids sent.
  const int64_t rows = read.exec1("SELECT count(*) FROM reports")[0].as<int64_t>();
  const int64_t ids = read.exec1("SELECT count(DISTINCT (player_id, report_id)) FROM reports")[0].as<int64_t>();
  EXPECT_EQ(rows, ids);
}

std::string Script() { return std::string(PILLSTORM_SOURCE_DIR) + "/scripts/pg-cluster"; }

// A failed ASSERT_EQ leaves only this helper; the calling test runs on.
void RunScript(const std::string& arguments) {
  ASSERT_EQ(std::system((Script() + " " + arguments + " >/dev/null").c_str()), 0) << arguments;
}

TEST(Faults, PostgresStoppedAndStartedUnderLoadMeansTryAgainThenEverythingKept) {
  const std::string cluster = std::string(PILLSTORM_TEST_SCRATCH_DIR) + "/fault-cluster-" + std::to_string(getpid());
  // The semicolons let the chain go on when there is no old cluster to stop, and the exit status
  // checked is that of the last command, the start.
  RunScript("stop " + cluster + " 2>/dev/null; rm -rf " + cluster + "; " + Script() + " start " + cluster);
  {
    ServicesProcess server({}, cluster);
    ReportLoad load(server);
    load.WaitForAcknowledged(50);
    RunScript("stop " + cluster);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The cluster must return on the port the server already knows. The 5 skips "port=", and stoi
    // stops at the first character that is no digit.
    RunScript("start " + cluster + " " + std::to_string(std::stoi(server.DatabaseAddress().substr(server.DatabaseAddress().find("port=") + 5))));
    // Counted after the restart, so the next 100 show that reports are being kept again.
    const size_t before = load.AcknowledgedCount();
    load.WaitForAcknowledged(before + 100);
    load.Finish();
    std::set<int> seen;
    for (const auto& [status, count] : load.statuses) seen.insert(status);
    EXPECT_TRUE(seen.count(503)) << "no call heard the database was away";
    seen.erase(200);
    seen.erase(503);
    // The message is built only when the check fails, so begin() is never read from an empty set.
    // A 0 fails here as well, because the server itself stays up in this test.
    EXPECT_TRUE(seen.empty()) << "an answer other than 200 or 503: " << *seen.begin();
    ExpectEveryAcknowledgedReportKeptOnce(server, load);
    server.Stop();
  }
  RunScript("stop " + cluster);
}

TEST(Faults, TheServerKilledUnderLoadLosesNoAcknowledgedReport) {
  ServicesProcess server;
  ReportLoad load(server);
  for (int kill = 0; kill < 3; ++kill) {
    load.WaitForAcknowledged(load.AcknowledgedCount() + 40);
    server.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.Start();
  }
  load.WaitForAcknowledged(load.AcknowledgedCount() + 40);
  load.Finish();
  // The database stays up here, so a client may meet only a right answer or no connection; a 503
  // would fail.
  for (const auto& [status, count] : load.statuses) EXPECT_TRUE(status == 200 || status == 0) << status;
  ExpectEveryAcknowledgedReportKeptOnce(server, load);
  // The restarted server's view agrees with the database.
  const Reply list = server.Get("/v1/achievements", load.players[0].token);
  EXPECT_GE(list.json["achievements"][0]["progress"].get<double>(), 1.0);
}
}  // namespace
