// The store on a disk of the test's own: full, nearly full, read-only. Progress written while
// it cannot be saved stays in memory and reaches the file as soon as there is room again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "fixtures/small_disk.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"

namespace {

using platform::Log;
using platform::LogLevel;
using platform::PrefsStore;
namespace fs = std::filesystem;

std::size_t ErrorCount() {
  std::size_t errors = 0;
  for (const auto& line : Log::Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
  return errors;
}

class PrefsDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    if (!disk_.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk_.why() << "); needs root";
  }

  fixtures::SmallDisk disk_{fs::path(testing::TempDir()) / ("pillstorm-disk-" + std::to_string(::getpid())), "4m"};
  fs::path file_ = disk_.path() / "prefs.sqlite";
};

TEST_F(PrefsDiskTest, WritesOnAFullDiskAreKeptSaidOnceAndSavedWhenThereIsRoom) {
  {
    PrefsStore store(file_);
    disk_.Fill();
    for (int kill = 1; kill <= 300; ++kill) store.SetInt("HighKill", kill);
    store.SetString("DateTime", "07/02/2020 16:58:09");
    EXPECT_EQ(store.GetInt("HighKill"), 300) << "the run reads what it wrote";
    ASSERT_TRUE(store.SavingProblem().has_value());
    EXPECT_EQ(ErrorCount(), 1u) << testing::PrintToString(Log::Texts());

    EXPECT_FALSE(store.SaveUnsaved()) << "still no room";
    disk_.Free();
    EXPECT_TRUE(store.SaveUnsaved());
    EXPECT_FALSE(store.SavingProblem().has_value());
    EXPECT_EQ(ErrorCount(), 1u);
    store.SetInt("HighKill", 301);
    EXPECT_FALSE(store.SavingProblem().has_value());
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("HighKill"), 301);
  EXPECT_EQ(reopened.GetString("DateTime"), "07/02/2020 16:58:09");
}

// Under 4 MiB free the journal once grew into all of it; now it stays near 1 MB and every write lands.
TEST_F(PrefsDiskTest, ALongRunOnANearlyFullDiskKeepsSaving) {
  disk_.Fill(3u << 19);  // a megabyte and a half
  {
    PrefsStore store(file_);
    for (int i = 0; i < 20000; ++i) {
      store.SetInt("Counter" + std::to_string(i % 40), i);
      ASSERT_FALSE(store.SavingProblem().has_value()) << "write " << i << ": " << *store.SavingProblem();
    }
  }
  PrefsStore reopened(file_);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(reopened.GetInt("Counter" + std::to_string(k)), 20000 - 40 + k);
  EXPECT_EQ(ErrorCount(), 0u) << testing::PrintToString(Log::Texts());
}

TEST_F(PrefsDiskTest, AReadOnlyDiskStillGivesItsValuesAndTakesTheNewOnesLater) {
  { PrefsStore(file_).SetInt("HighScore", 120); }
  ASSERT_TRUE(disk_.ReadOnly(true));
  {
    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("HighScore"), 120) << "read from the read-only file";
    store.SetInt("RateUs", 4);
    ASSERT_TRUE(store.SavingProblem().has_value());
    EXPECT_EQ(ErrorCount(), 1u) << testing::PrintToString(Log::Texts());
    ASSERT_TRUE(disk_.ReadOnly(false));
    EXPECT_TRUE(store.SaveUnsaved());
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("HighScore"), 120);
  EXPECT_EQ(reopened.GetInt("RateUs"), 4);
}

}  // namespace
