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

// The process id keeps test runs going on side by side apart, and remove_all clears what an
// earlier process with the same id may have left.
fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / ("pillstorm-lock-" + name + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(DataDirLockTest, OneOwnerAtATimeAndTheNextOnceTheFirstHasGone) {
  const fs::path dir = FreshDir("owner");
  // Kept in an optional so that reset can destroy the lock, and so release it, before the test
  // ends.
  std::optional<DataDirLock> first(dir);
  ASSERT_EQ(first->state(), DataDirLock::State::Owned) << first->problem();
  EXPECT_EQ(first->problem(), "");
  // Both locks live in one process, so the refusal has to work between two owners there as well as
  // between two processes.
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

// A directory the game cannot use still has one copy at a time: the lock goes where it can be
// held, under the directory's real path, so every way of naming it meets the same lock.
TEST(DataDirLockTest, ADirectoryThatCannotHoldTheLockIsStillHeldByOneCopy) {
  const fs::path dir = FreshDir("file");
  const fs::path file = dir / "not-a-directory";
  std::ofstream(file) << "x";
  fs::create_directory_symlink(dir, dir.string() + "-link");
  // Names the same file by way of the linked parent, so the two paths differ as text but resolve
  // to one place.
  const fs::path viaLink = fs::path(dir.string() + "-link") / "not-a-directory";
  struct Case {
    const char* name;
    fs::path first;
    fs::path second;
  } cases[] = {
      {"a file", file, file},
      {"a folder under a file", file / "inside", file / "inside"},
      {"a file reached through a link", file, viaLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<DataDirLock> first(c.first);
    ASSERT_EQ(first->state(), DataDirLock::State::Owned) << first->problem();
    DataDirLock second(c.second);
    EXPECT_EQ(second.state(), DataDirLock::State::TakenByAnother);
    // The message repeats the path as the second owner gave it, not the resolved one.
    EXPECT_EQ(second.problem(),
              "another copy of the game is using data directory \"" + c.second.string() + "\"; close it first");
    first.reset();
    // Takes the second path after the first was released, so letting go under one name frees the
    // other too.
    DataDirLock third(c.second);
    EXPECT_EQ(third.state(), DataDirLock::State::Owned) << third.problem();
  }
  EXPECT_TRUE(fs::is_regular_file(file)) << "left as it was found";
  // Removes the link itself, not the directory it points to.
  fs::remove(dir.string() + "-link");
  fs::remove_all(dir);
}

// Two data directories whose store is one file through links are one copy's to use.
TEST(DataDirLockTest, AStoreSharedThroughLinksIsHeldByOneCopy) {
  const fs::path shared = FreshDir("shared");
  const fs::path one = FreshDir("one");
  const fs::path two = FreshDir("two");
  std::ofstream(shared / "prefs.sqlite") << "";
  fs::create_symlink(shared / "prefs.sqlite", one / "prefs.sqlite");
  fs::create_symlink(shared / "prefs.sqlite", two / "prefs.sqlite");
  DataDirLock first(one, {one / "prefs.sqlite"});
  ASSERT_EQ(first.state(), DataDirLock::State::Owned) << first.problem();
  // The directories differ, so the clash can come only from the store file, which both links
  // resolve to.
  DataDirLock second(two, {two / "prefs.sqlite"});
  EXPECT_EQ(second.state(), DataDirLock::State::TakenByAnother);
  // Names the real shared file and also the directory that was asked for, since the path alone
  // would not show how the two are connected.
  EXPECT_EQ(second.problem(), "another copy of the game is using \"" + (shared / "prefs.sqlite").string() +
                                  "\", which data directory \"" + two.string() + "\" shares; close it first");
  // The refused lock on the same directory still exists here, so a refusal must leave no hold on
  // the directory. The store named this time does not exist, which is no obstacle.
  DataDirLock unshared(two, {two / "game_services.sqlite"});
  EXPECT_EQ(unshared.state(), DataDirLock::State::Owned) << "the directories themselves differ";
  for (const fs::path& d : {shared, one, two}) fs::remove_all(d);
}

}  // namespace
