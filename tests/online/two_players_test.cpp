// Two players on two devices each play level 1 with the bot against the real server, then open
// the leaderboard: each sees the other, and both ranks follow the scores.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_process.h"
#include "services_process.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The dump comes after the wait for the board, so that its rows are among the labels. This string
// must stay above the two that are built from it, as strings in one file are initialised in the
// order they are defined.
const std::string kOpenBoard =
    "press LeaderboardButton\n"
    "expect 20000 game services: board all_time shown*\n"
    "pref get HighScore\n"
    "dump texts\n";
const std::string kPlayThenOpenBoard =
    "bot on\n"
    "expect 400 bot: level 1 *\n"
    "bot off\n"
    "press HomeButton\n"
    "wait 2 seconds\n" +
    kOpenBoard;
const std::string kSignInThenOpenBoard = "expect 20000 game services: signed in*\n" + kOpenBoard;

// What the board page showed, as the runner's dump of its labels has it.
struct BoardSeen {
  std::string name;  // the player's own, as the server made it at the first sign-in
  // Stays at -1 when the run printed no such preference, which the test's check for a score above
  // 0 then catches.
  int64_t highScore = -1;
  std::string myName;
  std::string myRank;
  std::vector<std::string> otherNames;
  std::vector<std::string> otherRanks;
};

// A dumped label may be a single string or a list of them. Both come back as a list, and a label
// that is absent as an empty one, so a board with one other row is compared like a longer one.
std::vector<std::string> Texts(const Json& texts, const std::string& name) {
  if (!texts.contains(name)) return {};
  if (texts[name].is_string()) return {texts[name]};
  return texts[name].get<std::vector<std::string>>();
}

std::optional<std::string> First(const GameRun& run, std::string_view prefix) {
  const std::vector<std::string> values = run.Values(prefix);
  if (values.empty()) return std::nullopt;
  return values.front();
}

BoardSeen Seen(const GameRun& run, const std::string& name) {
  BoardSeen seen;
  seen.name = name;
  if (auto score = First(run, "pref HighScore int ")) seen.highScore = std::stoll(*score);
  if (auto line = First(run, "{\"texts\":")) {
    // Values has cut the prefix off the line, so it is put back to make the text whole JSON again.
    const Json texts = Json::parse("{\"texts\":" + *line)["texts"];
    seen.myName = texts.value("My Name", "");
    seen.myRank = texts.value("My Rank", "");
    seen.otherNames = Texts(texts, "Board Name");
    seen.otherRanks = Texts(texts, "Board Rank");
  }
  return seen;
}

class TwoPlayersTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(PILLSTORM_TEST_SCRATCH_DIR) / ("two_players_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "config");
  }
  void TearDown() override { fs::remove_all(root); }

  GameProcess Device(const std::string& name) const { return GameProcess(root / name, root / "config"); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }

  ServicesProcess server;
  fs::path root;
};

// A plays before B has any score, so A's first view of the board can't show B. A therefore opens
// it again after B's game, while B, playing second, needs only one run.
TEST_F(TwoPlayersTest, EachPlayerSeesTheOtherOnTheBoardAtTheRankTheScoresGive) {
  const GameProcess deviceA = Device("a");
  const GameProcess deviceB = Device("b");
  // Other seeds, other games: the two scores differ.
  const GameRun firstA = deviceA.Play(Url(), kPlayThenOpenBoard, "", 2);
  const GameRun onlyB = deviceB.Play(Url(), kPlayThenOpenBoard, "", 3);
  const GameRun againA = deviceA.Play(Url(), kSignInThenOpenBoard, "", 2);
  for (const GameRun* run : {&firstA, &onlyB, &againA}) ASSERT_EQ(run->status, 0) << run->output;

  // A's name is taken from its first run, the one that made the account, though its view of the
  // board comes from the later run.
  const auto nameA = First(firstA, "game services: named ");
  const auto nameB = First(onlyB, "game services: named ");
  ASSERT_TRUE(nameA && nameB) << firstA.output << onlyB.output;
  const BoardSeen seenByA = Seen(againA, *nameA);
  const BoardSeen seenByB = Seen(onlyB, *nameB);
  ASSERT_GT(seenByA.highScore, 0) << againA.output;
  ASSERT_GT(seenByB.highScore, 0) << onlyB.output;
  // Equal scores would give no order to test: the comparison below would then expect rank 2 for
  // both players.
  ASSERT_NE(seenByA.highScore, seenByB.highScore) << "the seeds were meant to give two scores";

  // The same checks run from both sides. With 500 for A and 300 for B, the first pass expects A to
  // see itself at 1 and B at 2, and the second expects B to see itself at 2 and A at 1.
  for (const auto& [me, other] : {std::pair{seenByA, seenByB}, std::pair{seenByB, seenByA}}) {
    const std::string myRank = me.highScore > other.highScore ? "1" : "2";
    const std::string otherRank = me.highScore > other.highScore ? "2" : "1";
    EXPECT_EQ(me.myName, me.name);
    EXPECT_EQ(me.myRank, myRank) << me.name << " " << me.highScore << " against " << other.highScore;
    // Comparing with a list of exactly one name also proves that the player's own row is not
    // repeated among the others.
    EXPECT_EQ(me.otherNames, std::vector<std::string>{other.name}) << me.name;
    EXPECT_EQ(me.otherRanks, std::vector<std::string>{otherRank}) << me.name;
  }
}

}  // namespace
