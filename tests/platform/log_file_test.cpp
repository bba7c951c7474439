// The log file of a windowed run: the last three runs kept, each whole, the newest first.
#include "platform/storage/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/objects/log.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogFile;

// A missing file reads as empty text, the same as an empty one, so the tests ask fs::exists when
// absence matters.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(testing::TempDir()) / ("pillstorm-logfile-" + std::to_string(getpid()) + "-" + info->name());
    // Leftovers of an earlier process with the same id would shift the numbering of the kept runs.
    fs::remove_all(root_);
    Log::SetEcho(nullptr);
  }
  void TearDown() override { fs::remove_all(root_); }

  // One run of the game that logs `line`.
  void Run(const std::string& line) {
    // The folder does not exist before the first run, so LogFile has to make it. Leaving this
    // function destroys the object and closes the file, which ends the run.
    LogFile file(root_ / "state");
    ASSERT_TRUE(file.open()) << file.problem();
    Log::Info(line);
  }
  std::string Kept(const char* name) { return ReadText(root_ / "state" / name); }

  fs::path root_;
};

TEST_F(LogFileTest, KeepsTheLastThreeRunsNewestInPillstormLog) {
  Run("run 1");
  EXPECT_EQ(Kept("pillstorm.log"), "run 1\n");
  EXPECT_FALSE(fs::exists(root_ / "state" / "pillstorm.log.1"));
  // Each opening moves the older files up by one: when run 4 opens, run 3 becomes .1, run 2
  // becomes .2 and run 1 is dropped.
  for (const char* line : {"run 2", "run 3", "run 4"}) Run(line);
  EXPECT_EQ(Kept("pillstorm.log"), "run 4\n");
  EXPECT_EQ(Kept("pillstorm.log.1"), "run 3\n");
  EXPECT_EQ(Kept("pillstorm.log.2"), "run 2\n");
  EXPECT_FALSE(fs::exists(root_ / "state" / "pillstorm.log.3"));
  Log::Info("after the last run");
  EXPECT_EQ(Kept("pillstorm.log"), "run 4\n") << "a closed log file takes no more lines";
}

TEST_F(LogFileTest, AFolderThatCannotBeMadeSaysWhyAndCopiesNothing) {
  fs::create_directories(root_);
  // The temporary stream closes at the end of the statement, so the text is on disk before LogFile
  // tries to make a folder below this path.
  std::ofstream(root_ / "state") << "a file where the folder should be";
  LogFile file(root_ / "state" / "pillstorm");
  EXPECT_FALSE(file.open());
  EXPECT_NE(file.problem().find((root_ / "state").string()), std::string::npos) << file.problem();
  Log::Info("nowhere to go");
  EXPECT_EQ(ReadText(root_ / "state"), "a file where the folder should be");
}

}  // namespace
