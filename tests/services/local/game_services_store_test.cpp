/*
 * Tests the SQLite record behind the local game services: best scores, achievement progress and
 * the queue of pending reports. Tests write through one store and read back through another on the
 * same file, which proves that the data reached the disk. The rest covers files that are damaged,
 * cannot be created or lie on a full disk, where the store must report the problem in the log and
 * keep working from memory or from a fresh record.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "fixtures/small_disk.h"
#include "platform/objects/log.h"
#include "services/local/game_services_store.h"

namespace {

namespace fs = std::filesystem;

class GameServicesStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    // Process id and test name make the folder unique, so tests running side by side do not share
    // a record.
    dir = fs::temp_directory_path() /
          ("pillstorm_game_services_store_" + std::to_string(getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run with the same process id may have left the folder behind, and an old record
    // would spoil the first reads.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<GameServicesStore> Open() { return std::make_unique<GameServicesStore>(dir / "record.sqlite"); }

  fs::path dir;
};

TEST_F(GameServicesStoreTest, ALeaderboardKeepsOnlyTheBestScoreAcrossAReopen) {
  struct Submission {
    int64_t score;
    bool newBest;
  };
  // A first score counts as a best even at 0, while a tie (120 again) does not. 4000000000 is
  // above 2147483647, the largest signed 32-bit value.
  const std::vector<Submission> submissions = {{0, true}, {120, true}, {80, false}, {120, false}, {4000000000, true}};
  auto store = Open();
  // No score is told apart from a score of 0.
  EXPECT_EQ(store->BestScore("board"), std::nullopt);
  for (const Submission& s : submissions) EXPECT_EQ(store->SubmitScore("board", s.score), s.newBest) << s.score;
  EXPECT_EQ(store->SubmitScore("other", 7), true) << "each leaderboard on its own";

  // The new store is built before the assignment destroys the old one, so both exist on the same
  // file for a moment. What is read back therefore cannot depend on the old store saving in its
  // destructor.
  store = Open();
  EXPECT_EQ(store->BestScore("board"), 4000000000) << "64-bit scores survive";
  EXPECT_EQ(store->BestScore("other"), 7);
  EXPECT_FALSE(store->SubmitScore("board", 3999999999)) << "the reopened record still keeps the best";
}

TEST_F(GameServicesStoreTest, AnAchievementUnlocksOnceAndStaysUnlocked) {
  struct Report {
    double progress;
    bool unlocks;
    double after;
  };
  // The rows run in order on one achievement, each starting from the progress the last one left.
  // NaN must leave the 40 as it was, and only the step from below complete to complete returns
  // true.
  const std::vector<Report> reports = {
      {40, false, 40},
      {std::numeric_limits<double>::quiet_NaN(), false, 40},
      {20, false, 40},  // progress never falls back
      {100, true, 100},
      {100, false, 100},  // reported again: no second unlock
      {0, false, 100},
  };
  auto store = Open();
  for (const Report& r : reports) {
    EXPECT_EQ(store->ReportProgress("ach", r.progress), r.unlocks) << r.progress;
    EXPECT_EQ(store->Progress("ach"), r.after) << r.progress;
  }
  EXPECT_TRUE(store->IsUnlocked("ach"));
  EXPECT_TRUE(store->ReportProgress("past", 250)) << "beyond complete counts as complete";
  // 250 is stored as the complete value, not as reported.
  EXPECT_EQ(store->Progress("past"), GameServicesStore::kComplete);

  store = Open();
  EXPECT_TRUE(store->IsUnlocked("ach"));
  EXPECT_FALSE(store->ReportProgress("ach", 100)) << "unlocked in an earlier run";
  EXPECT_FALSE(store->IsUnlocked("untouched"));
}

// Finds the set-aside files by the start of their name alone; what follows the prefix is left
// open.
std::vector<fs::path> KeptAside(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("record.sqlite.corrupt-")) kept.push_back(entry.path());
  return kept;
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Writes the file through SQLite itself, so it is a valid database and only its tables are wrong.
// It is closed before the store opens it.
void MakeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A damaged record is kept aside and replaced, as the preferences are; left in place it would
// cost every later run its scores.
TEST_F(GameServicesStoreTest, ADamagedRecordIsReportedKeptAsideAndReplacedByAFreshOne) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The cases fail at different depths: no SQLite header, a header with nonsense behind it,
  // something that is no file, and a readable database lacking the expected columns. The length 16
  // takes in the literal's closing zero byte, which is part of the header, and 16 + 4080 bytes
  // make 4096.
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, '\x5a')); }},
      {"header then garbage", [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3", 16) + std::string(4080, '\x01')); }},
      {"a directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
      // Another program's database under our name: its tables are not ours.
      {"a foreign database", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE leaderboard_scores(name TEXT)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder for each case keeps the count of set-aside files at one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir / "record.sqlite");
    platform::Log::Clear();
    {
      // The inner block closes the store before the folder is inspected and the record is opened
      // again.
      auto store = Open();
      EXPECT_TRUE(store->SubmitScore("board", 10));
    }
    const auto lines = platform::Log::Lines();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(platform::Log::Texts());
    EXPECT_EQ(lines[0].level, platform::LogLevel::Error);
    const auto kept = KeptAside(dir);
    ASSERT_EQ(kept.size(), 1u);
    // The message has to name the set-aside file, so that the player's old data can be found.
    EXPECT_NE(lines[0].text.find(kept[0].string()), std::string::npos) << lines[0].text;
    platform::Log::Clear();
    EXPECT_EQ(Open()->BestScore("board"), 10) << "the fresh record is saved";
    EXPECT_TRUE(platform::Log::Lines().empty()) << testing::PrintToString(platform::Log::Texts());
  }
}

TEST_F(GameServicesStoreTest, ARecordThatCannotBeMadeIsReportedAndTheRunGoesOnInMemory) {
  WriteFile(dir / "blocker", "a file where the folder should be");
  // The parent of the path is a regular file, so neither the folder nor the record can be created.
  GameServicesStore store(dir / "blocker" / "record.sqlite");
  ASSERT_EQ(platform::Log::Lines().size(), 1u);
  EXPECT_EQ(platform::Log::Lines()[0].level, platform::LogLevel::Error);
  EXPECT_NE(platform::Log::Lines()[0].text.find("record.sqlite"), std::string::npos);
  EXPECT_TRUE(store.SubmitScore("board", 10));
  EXPECT_EQ(store.BestScore("board"), 10);
  EXPECT_TRUE(fs::is_regular_file(dir / "blocker")) << "left as it was found";

  // No path at all asks for a record that lives in memory only.
  GameServicesStore memoryOnly(std::nullopt);
  EXPECT_TRUE(memoryOnly.ReportProgress("ach", 100));
  EXPECT_TRUE(memoryOnly.IsUnlocked("ach"));
}

// A record started on a full disk (a file of no bytes, or none) is made as soon as there is
// room, within the same run, with everything the run reported meanwhile.
TEST_F(GameServicesStoreTest, ARecordOnAFullDiskIsMadeAgainOnceThereIsRoom) {
  fixtures::SmallDisk disk(dir / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.why() << "); needs root";
  const fs::path file = disk.path() / "record.sqlite";
  // The disk is filled before the store opens, so the record cannot even be set up.
  disk.Fill();
  {
    GameServicesStore store(file);
    EXPECT_TRUE(store.SubmitScore("board", 10));
    EXPECT_TRUE(store.ReportProgress("ach", 100));
    ASSERT_TRUE(store.SavingProblem().has_value());
    disk.Free();
    // The next write is what triggers the new attempt; freeing the space alone tells the store
    // nothing.
    EXPECT_TRUE(store.SubmitScore("board", 20));
    EXPECT_FALSE(store.SavingProblem().has_value());
  }
  platform::Log::Clear();
  GameServicesStore reopened(file);
  EXPECT_EQ(reopened.BestScore("board"), 20);
  // The unlock was reported once, while the disk was full, so it can only have come from memory.
  EXPECT_TRUE(reopened.IsUnlocked("ach")) << "what waited in memory reached the file";
  EXPECT_TRUE(platform::Log::Lines().empty()) << testing::PrintToString(platform::Log::Texts());
}

}  // namespace

namespace {

// The queue must keep the order in which reports were added, and the report id is its key: adding
// made[0] again leaves three entries, not four. Scores and progress share one queue and are told
// apart by kind.
TEST_F(GameServicesStoreTest, PendingReportsSurviveAReopenInOrderUntilRemoved) {
  const std::vector<PendingReport> made = {
      {"id-score-1", PendingReport::Kind::Score, "board", 1200},
      {"id-progress-1", PendingReport::Kind::Progress, "achievement", 100},
      {"id-score-2", PendingReport::Kind::Score, "other board", 4000000000},
  };
  auto store = Open();
  for (const PendingReport& report : made) store->AddPending(report);
  store->AddPending(made[0]);  // the same id once more is the same report

  store = Open();
  ASSERT_EQ(store->Pending().size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(store->Pending()[i].reportId, made[i].reportId);
    EXPECT_EQ(store->Pending()[i].kind, made[i].kind);
    EXPECT_EQ(store->Pending()[i].target, made[i].target);
    EXPECT_EQ(store->Pending()[i].value, made[i].value);
  }

  // Removing the middle entry shows that the others keep their order and that the removal itself
  // is saved.
  store->RemovePending("id-progress-1");
  store = Open();
  ASSERT_EQ(store->Pending().size(), 2u);
  EXPECT_EQ(store->Pending()[0].reportId, "id-score-1");
  EXPECT_EQ(store->Pending()[1].reportId, "id-score-2");
}

}  // namespace
