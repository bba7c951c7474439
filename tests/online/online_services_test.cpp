// The game against the real game-services server on its own database in the test cluster:
// sign-in and the device account, and reports that survive a killed game or a server that is down.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "game_process.h"
#include "services_process.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ids are looked up in the configuration the game ships with, so the test asks for the same board
// the game reports to.
std::string ShippedId(const std::string& key) {
  return nlohmann::json::parse(ReadFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json"))[key];
}

// The ids come from the log: "game services: report r1 kept for sending" gives "r1". A report
// whose line was not yet printed when the game was killed is missing here and has to be found
// through PendingReportIds.
std::vector<std::string> ReportsMade(const GameRun& run) {
  return run.Values("game services: report ", " kept for sending");
}

std::vector<std::string> PlayersSignedIn(const GameRun& run) { return run.Values("game services: signed in as player "); }

// An address on which nothing listens: the server is down.
std::string NobodyListening() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port in the zeroed address is 0, which lets the system choose a free one. getsockname then
  // reads which it was, and once the socket is closed a connection to that port finds no listener.
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Drops the statuses, so that a ledger can be compared with a set of ids gathered from the game.
std::set<std::string> Ids(const std::map<std::string, int>& ledger) {
  std::set<std::string> ids;
  for (const auto& [id, status] : ledger) ids.insert(id);
  return ids;
}

const std::string kSignInAndSend =
    "expect 20000 game services: signed in*\n"
    "expect 20000 game services: every report sent\n";

// GoogleTest builds a new fixture for each test, so each one has a server and a scratch directory
// of its own. A device is just a directory under `root`: two runs of the same Device share the
// account and the waiting reports, while another name gives a fresh device.
class OnlineServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side from deleting each other's files.
    root = fs::path(PILLSTORM_TEST_SCRATCH_DIR) /
           ("online_" + std::to_string(getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "config");
  }
  void TearDown() override { fs::remove_all(root); }

  GameProcess Device(const std::string& name) const { return GameProcess(root / name, root / "config"); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }

  // The ids the server has answered for the player, with the status of each answer.
  std::map<std::string, int> Ledger(const std::string& playerId) const {
    // Asks the database directly, so the result shows what the server stored and not what the game
    // believes it sent.
    pqxx::connection connection(server.DatabaseAddress());
    pqxx::nontransaction read(connection);
    std::map<std::string, int> ledger;
    for (const auto& row : read.exec_params("SELECT report_id, status FROM reports WHERE player_id = $1", playerId))
      ledger[row[0].as<std::string>()] = row[1].as<int>();
    return ledger;
  }

  ServicesProcess server;
  fs::path root;
};

TEST_F(OnlineServicesTest, TheFirstSignInMakesAnAccountOnlyTheUserCanReadAndLaterSignInsUseIt) {
  const GameProcess device = Device("device");
  const GameRun first = device.Play(Url(), kSignInAndSend);
  const GameRun second = device.Play(Url(), kSignInAndSend);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  ASSERT_EQ(PlayersSignedIn(first).size(), 1u) << first.output;
  // Both runs use the same data directory, so the second has to find the account the first one
  // saved there.
  EXPECT_EQ(PlayersSignedIn(second), PlayersSignedIn(first)) << "the same account on the second run";

  const fs::path accountFile = device.dataDir() / "services_account.json";
  struct stat info{};
  ASSERT_EQ(stat(accountFile.c_str(), &info), 0);
  // The mask strips the file type from the mode. 0600 leaves reading and writing to the owner and
  // nothing to group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string secret = nlohmann::json::parse(ReadFile(accountFile))["secret"];
  // The length comes before the search below: an empty secret would be found in any log, and a
  // very short one could turn up by chance.
  ASSERT_GE(secret.size(), 32u);
  for (const std::string& log : {first.output, second.output, server.Log()})
    EXPECT_EQ(log.find(secret), std::string::npos) << "the secret never reaches a log";
}

TEST_F(OnlineServicesTest, AnAccountFileThatIsNotAnAccountIsMovedAsideAndANewAccountIsMade) {
  const GameProcess device = Device("device");
  const GameRun first = device.Play(Url(), kSignInAndSend);
  ASSERT_EQ(PlayersSignedIn(first).size(), 1u) << first.output;
  // The text breaks off before its closing brace, so it can't be parsed as JSON, as if a write had
  // been cut short.
  std::ofstream(device.dataDir() / "services_account.json", std::ios::trunc) << "{\"account_id\": 3";

  const GameRun second = device.Play(Url(), kSignInAndSend);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("is not an account; moved it to"), std::string::npos) << second.output;
  ASSERT_EQ(PlayersSignedIn(second).size(), 1u) << second.output;
  EXPECT_NE(PlayersSignedIn(second), PlayersSignedIn(first));
  // The damaged file has to survive under another name, and exactly once, not be overwritten by
  // the new account.
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(device.dataDir()))
    if (entry.path().filename().string().starts_with("services_account.json.corrupt-")) ++aside;
  EXPECT_EQ(aside, 1);
}

TEST_F(OnlineServicesTest, ReportsMadeWhileTheServerIsDownArriveAfterTheNextSignIn) {
  const GameProcess device = Device("device");
  // The server is down: the game's end makes its achievement report, and the game is killed.
  const GameRun offline = device.Play(NobodyListening(),
                                      "pref set SmallKill int 150\nbot on\nexpect 600 game services: report *\n",
                                      "game services: report ");
  ASSERT_TRUE(offline.killed) << offline.output;
  const std::vector<std::string> waiting = device.PendingReportIds();
  // SIGKILL leaves the game no time to save anything, so finding the report here shows it was in
  // the record before its line was logged.
  ASSERT_EQ(waiting.size(), 1u) << offline.output;

  const GameRun online = device.Play(Url(), kSignInAndSend);
  ASSERT_EQ(online.status, 0) << online.output;
  ASSERT_EQ(PlayersSignedIn(online).size(), 1u);
  // The second run may make reports of its own, which belong in the ledger beside the one that
  // waited.
  std::set<std::string> expected(waiting.begin(), waiting.end());
  for (const std::string& id : ReportsMade(online)) expected.insert(id);
  const std::map<std::string, int> ledger = Ledger(PlayersSignedIn(online)[0]);
  EXPECT_EQ(Ids(ledger), expected) << "each report answered once, none lost";
  // Checked apart from the ids, because the ledger holds each answer whatever its status.
  EXPECT_EQ(ledger.at(waiting[0]), 200) << "the achievement made offline counts";
  EXPECT_TRUE(device.PendingReportIds().empty());
}

TEST_F(OnlineServicesTest, AGameKilledBetweenWritingAndSendingLosesNoReportAndSendsNoneTwice) {
  const GameProcess device = Device("device");
  std::set<std::string> made;
  std::string player;
  // Each round a better score, killed as soon as a report is written (its send starts in the
  // same frame) or as soon as it is signed in (its reports written, their sends maybe begun).
  const std::vector<std::string> killLines = {"game services: report ", "game services: signed in",
                                              "game services: report ", "game services: report "};
  for (std::size_t round = 0; round < killLines.size(); ++round) {
    // The rounds set 1000, 1100, 1200 and 1300, so each one beats the score before it.
    const std::string script = "pref set HighScore int " + std::to_string(1000 + 100 * round) + "\n" + kSignInAndSend;
    const GameRun run = device.Play(Url(), script, killLines[round]);
    ASSERT_TRUE(run.killed) << run.output;
    // Neither source is enough alone: a report already sent may have left the record, and one just
    // written may not have been logged. An id found in both goes into the set once.
    for (const std::string& id : ReportsMade(run)) made.insert(id);
    for (const std::string& id : device.PendingReportIds()) made.insert(id);  // written, line not yet logged
    // A round killed at a report line may end before the sign-in, so the player is kept from
    // whichever round logged one.
    if (!PlayersSignedIn(run).empty()) player = PlayersSignedIn(run)[0];
  }
  // This run is not killed, so it can send whatever the four rounds left behind.
  const GameRun last = device.Play(Url(), kSignInAndSend);
  ASSERT_EQ(last.status, 0) << last.output;
  for (const std::string& id : ReportsMade(last)) made.insert(id);
  ASSERT_FALSE(player.empty());

  // Comparing whole sets works both ways: an id missing from the ledger was lost, and one missing
  // from `made` was never reported by this device.
  EXPECT_EQ(Ids(Ledger(player)), made) << "every report made was answered, each once, none unknown";
  EXPECT_TRUE(device.PendingReportIds().empty());
  EXPECT_EQ(server.Log().find("report_id_reused"), std::string::npos);

  // The board is read by a player who has sent no score, so the device's player must be its only
  // entry.
  const auto reader = server.NewPlayer();
  const Reply board = server.Get("/v1/leaderboards/" + ShippedId("leaderboard_high_score") + "/all_time", reader.token);
  ASSERT_EQ(board.status, 200) << board.body;
  ASSERT_EQ(board.json["entries"].size(), 1u) << board.body;
  EXPECT_EQ(board.json["entries"][0]["account_id"], player);
  // The last round's score, 1000 + 100 * 3.
  EXPECT_EQ(board.json["entries"][0]["score"], 1300);
}

}  // namespace

namespace {

// The labels of the name row in the last dump of a run.
nlohmann::json NameTexts(const GameRun& run) {
  // The search runs from the end, so an earlier dump in the same output is passed over. Only
  // labels present in the dump are copied, which lets a comparison with the result also prove that
  // the others are absent.
  const auto start = run.output.rfind("{\"texts\":");
  if (start == std::string::npos) return nlohmann::json::object();
  const auto end = run.output.find('\n', start);
  nlohmann::json texts = nlohmann::json::parse(run.output.substr(start, end - start))["texts"];
  nlohmann::json name = nlohmann::json::object();
  for (const char* key : {"Name Shown", "Name Entry", "Name Refusal"})
    if (texts.contains(key)) name[key] = texts[key];
  return name;
}

TEST_F(OnlineServicesTest, ANewNameIsCheckedAsTheServerChecksItAndARefusalShowsInOneLine) {
  // The name comes after the sign-in, before or after the reports are sent.
  const std::string signInAndName = "expect 20000 game services: signed in*\nexpect 20000 game services: named*\n";
  // The first device is there to occupy a name. The one the server gives it serves below as the
  // name already taken.
  const GameRun first = Device("first").Play(Url(), signInAndName);
  const auto taken = first.Values("game services: named ");
  ASSERT_EQ(taken.size(), 1u) << first.output;

  struct Attempt {
    std::string typed;
    nlohmann::json shown;
  };
  // Each refusal has one cause: "a  b" is long enough at four characters and fails for its blanks,
  // "ab" is one character short, and the third is well formed but belongs to the first device. The
  // accepted name comes last because all attempts share one device and its account.
  const std::vector<Attempt> attempts = {
      {"a  b", {{"Name Entry", "a  b|"}, {"Name Refusal", "name may not hold two blanks in a row"}}},
      {"ab", {{"Name Entry", "ab|"}, {"Name Refusal", "name must be 3 to 20 characters"}}},
      {taken[0], {{"Name Entry", taken[0] + "|"}, {"Name Refusal", "Another player has that name"}}},
      {"Zoë K", {{"Name Shown", "Zoë K"}}},
  };
  const GameProcess device = Device("second");
  // Makes the account and waits for its first name, so that the attempts below all change an
  // existing name.
  ASSERT_EQ(device.Play(Url(), signInAndName).status, 0);
  for (const Attempt& attempt : attempts) {
    const std::string script = kSignInAndSend +
                               "press LeaderboardButton\n"
                               "expect 20000 game services: board all_time shown*\n"
                               "press ChangeNameButton\n"
                               "type " + attempt.typed + "\n"
                               "type enter\n"
                               "expect 20000 game services: name*\n"  // "named" or "name refused"
                               "wait 2 frames\n"
                               "dump texts\n";
    const GameRun run = device.Play(Url(), script);
    ASSERT_EQ(run.status, 0) << run.output;
    // The whole name row is compared: a refused name must leave the entry open with its reason, an
    // accepted one must show neither entry nor refusal.
    EXPECT_EQ(NameTexts(run), attempt.shown) << attempt.typed;
  }
  EXPECT_EQ(server.Log().find("invalid_name"), std::string::npos) << "a name the game refuses never reaches the server";
}

}  // namespace
