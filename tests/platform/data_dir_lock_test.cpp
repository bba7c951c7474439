// The lock that keeps a second copy of the game off a data directory.
#include "platform/storage/data_dir_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using platform::DataDirLock;
namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / ("pillstorm-lock-" + name + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(DataDirLockTest, OneOwnerAtATimeAndTheNextOnceTheFirstHasGone) {
  const fs::path dir = FreshDir("owner");
  std::optional<DataDirLock> first(dir);
  ASSERT_EQ(first->state(), DataDirLock::State::Owned) << first->problem();
  EXPECT_EQ(first->problem(), "");
  DataDirLock second(dir);
  EXPECT_EQ(second.state(), DataDirLock::State::TakenByAnother);
  EXPECT_NE(second.problem().find("another copy of the game is using data directory \"" + dir.string() + "\""),
            std::string::npos)
      << second.problem();
  first.reset();
  DataDirLock third(dir);
  EXPECT_EQ(third.state(), DataDirLock::State::Owned) << third.problem();
  fs::remove_all(dir);
}

TEST(DataDirLockTest, ADirectoryThatCannotHoldTheLockSaysWhyAndBlocksNobody) {
  const fs::path dir = FreshDir("file");
  const fs::path file = dir / "not-a-directory";
  std::ofstream(file) << "x";
  DataDirLock lock(file);
  EXPECT_EQ(lock.state(), DataDirLock::State::NotPossible);
  EXPECT_NE(lock.problem().find("cannot lock data directory \"" + file.string() + "\""), std::string::npos)
      << lock.problem();
  fs::remove_all(dir);
}

}  // namespace
