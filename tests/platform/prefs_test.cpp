/*
 * Runs the key-value store against real files in temporary directories: typed values, foreign
 * rows, damaged or locked files, and paths that cannot be created. A typical test writes through
 * one PrefsStore, lets it go out of scope so that it closes, then opens a second on the same path,
 * because the second can only know what reached the disk. Damage and locks come from plain file
 * writes or from a separate SQLite connection. The log and the Prefs facade outlive a single test,
 * so the fixture clears the first beforehand and detaches the second afterwards, and many tests
 * count logged errors exactly. The last tests cover how DataDir picks and prepares directories,
 * with environment variables restored after each case.
 */
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/data_dir.h"
#include "platform/objects/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A directory of its own per test, removed afterwards.
class ScratchDir {
 public:
  // The process id keeps parallel test processes apart and the counter keeps directories within
  // one process apart, giving names such as pillstorm-prefs-4242-1-LastWriteWinsAndSurvivesReopen.
  // Process ids are reused, so a directory left by a crashed run is removed before the new one is
  // made.
  ScratchDir() {
    static int counter = 0;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "pillstorm-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                       (info != nullptr ? info->name() : "x");
    // Parameterized tests have names with a slash, such as "PicksTheFirstUsableSource/HomeLast".
    // Left in, the slash would add a directory level, and the destructor would remove just the
    // inner one.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = fs::path(testing::TempDir()) / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // The error_code overload is needed here: a destructor is noexcept by default, so an exception
  // from a failed removal would end the whole test program.
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still points at it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& Path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// cares about the difference must check existence as well.
std::string ReadBytes(const fs::path& file) {
  std::string bytes;
  if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
  }
  return bytes;
}

// Replaces whatever the file held. The stream is flushed and closed on return, so a store may be
// opened on the file right away. A failed write is not reported, and the parent directory must
// already exist.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the logged order, which lets tests tell the line written at the start from the one written
// at the end. The lines are copies, so they stay valid after Log::Clear. Warnings are left out.
std::vector<LogLine> ErrorLines() {
  std::vector<LogLine> errors;
  for (auto& line : Log::Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line);
  }
  return errors;
}

// Everything in dir whose name starts with prefix.
std::vector<fs::path> Siblings(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  // directory_iterator gives entries in no particular order. Sorting makes the result repeatable
  // from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

// Stores are locals of the test body, so they are destroyed before TearDown runs and before dir_
// removes the files beneath them.
class PrefsTest : public testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  void TearDown() override { Prefs::Use(nullptr); }

  // Must be declared before file_, whose initializer uses it.
  ScratchDir dir_;
  fs::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefsTest, FreshStoreReadsDefaultsAndCreatesTheFile) {
  PrefsStore store(file_);
  EXPECT_EQ(store.GetInt("best"), 0);
  EXPECT_EQ(store.GetFloat("volume"), 0.0f);
  EXPECT_EQ(store.GetString("name"), "");
  // Asked after GetInt on the same key: reading a default must not create the key.
  EXPECT_FALSE(store.HasKey("best"));
  EXPECT_EQ(store.File(), file_);
  EXPECT_TRUE(fs::is_regular_file(file_));
  EXPECT_TRUE(ErrorLines().empty());
}

// Values at the edges of each type, awkward keys included; each must read back bit for bit, both
// at once and from the file after a reopen.
TEST_F(PrefsTest, EdgeValuesReadBackAtOnceAndAfterReopen) {
  // The entry with the empty key is deliberate: an empty key is a valid one and must not be
  // confused with no key.
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"zero", 0}, {"min", std::numeric_limits<int32_t>::min()}, {"max", std::numeric_limits<int32_t>::max()},
      {"minus one", -1}, {"", 42}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"f.zero", 0.0f},
      {"f.negzero", -0.0f},
      {"f.three", 3.0f},  // integral: must not come back as an integer row
      {"f.tenth", 0.1f},
      {"f.max", std::numeric_limits<float>::max()},
      {"f.lowest", std::numeric_limits<float>::lowest()},
      {"f.denorm", std::numeric_limits<float>::denorm_min()},
      {"f.inf", std::numeric_limits<float>::infinity()},
      {"f.neginf", -std::numeric_limits<float>::infinity()},
      {"f.nan", std::numeric_limits<float>::quiet_NaN()}};
  // Strings with a NUL inside are built with an explicit length, since the plain constructor would
  // stop at the NUL: "a\0b" is 3 bytes and "key\0nul" is 7. They would come back cut short if any
  // step treated them as C strings.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"s.empty", ""},
      {"s.sql", "x'); DROP TABLE prefs; --"},
      {"s.utf8", "Pillstorm \xc3\xa9\xe6\x97\xa5\xe6\x9c\xac"},
      {"s.nul", std::string("a\0b", 3)},
      {"s.long", std::string(200000, 'q')},
      {std::string("key\0nul", 7), "nul in key"}};

  auto check = [&](const PrefsStore& store) {
    for (const auto& [key, value] : ints) {
      EXPECT_TRUE(store.HasKey(key)) << key;
      EXPECT_EQ(store.GetInt(key), value) << key;
    }
    for (const auto& [key, value] : floats) {
      EXPECT_TRUE(store.HasKey(key)) << key;
      const float read = store.GetFloat(key);
      // NaN compares unequal to everything, itself included, so it is checked by kind and its
      // exact bits are not required.
      if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(read)) << key;
      } else {
        // Comparing bits catches a lost sign of zero: -0.0f is 0x80000000 and 0.0f is 0x00000000,
        // yet == calls them equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value)) << key << " read " << read;
      }
    }
    for (const auto& [key, value] : strings) {
      EXPECT_TRUE(store.HasKey(key)) << key;
      EXPECT_EQ(store.GetString(key), value) << key;
    }
  };

  {
    // The inner scope closes this store before the reopen below, so the second check reads values
    // that went through the file and not ones left in memory.
    PrefsStore store(file_);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    SCOPED_TRACE("same run");
    check(store);
  }
  PrefsStore reopened(file_);
  SCOPED_TRACE("after reopen");
  check(reopened);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefsTest, EmptyViewsAreStoredAsEmptyNotNull) {
  {
    PrefsStore store(file_);
    // A default string_view has a null data pointer, and SQLite binds a null text pointer as SQL
    // NULL, not as empty text. Both the key and the value take that path here, and both must still
    // be found after a reopen.
    store.SetString(std::string_view{}, std::string_view{});
    store.SetString("k", std::string_view{});
  }
  PrefsStore reopened(file_);
  EXPECT_TRUE(reopened.HasKey(""));
  EXPECT_TRUE(reopened.HasKey("k"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefsTest, LastWriteWinsAndSurvivesReopen) {
  {
    PrefsStore store(file_);
    for (int32_t i = 1; i <= 50; ++i) store.SetInt("kills", i);
    store.SetString("name", "first");
    store.SetString("name", "second");
    EXPECT_EQ(store.GetInt("kills"), 50);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("kills"), 50);
  EXPECT_EQ(reopened.GetString("name"), "second");
}

// A key holds one value of one type; reading it as another type gives that type's default, and
// writing another type replaces the old value, in memory and on disk alike.
TEST_F(PrefsTest, CountsGoUpTogetherOncePerMentionAndStopAtTheLargestInt) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  {
    PrefsStore store(file_);
    store.SetInt("Kills", 41);
    store.SetInt("Full", kMost);
    // "Kills" is named twice, so it goes from 41 to 43. "Fresh" does not exist yet and counts from
    // 0 to 1. "Full" already holds 2147483647 and has to stay there, since one more would overflow
    // int32_t.
    store.CountUp({"Kills", "Fresh", "Full", "Kills"});
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("Kills"), 43);
  EXPECT_EQ(reopened.GetInt("Fresh"), 1);
  EXPECT_EQ(reopened.GetInt("Full"), kMost);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefsTest, TypeMismatchReadsTheDefault) {
  {
    PrefsStore store(file_);
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "12");  // looks numeric, is still a string
    store.SetInt("changed", 9);
    // The key held the integer 9 until now. GetInt must later give 0 and not 9, which shows that
    // the old value went away with its type.
    store.SetFloat("changed", 1.5f);
  }
  // The second pass reads the file after the first has opened and closed it, so it would notice if
  // a mismatched read, or the loading itself, had changed or dropped a row.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first open" : "second open");
    PrefsStore store(file_);
    EXPECT_EQ(store.GetFloat("i"), 0.0f);
    EXPECT_EQ(store.GetString("i"), "");
    EXPECT_EQ(store.GetInt("f"), 0);
    EXPECT_EQ(store.GetString("f"), "");
    EXPECT_EQ(store.GetInt("s"), 0);
    EXPECT_EQ(store.GetFloat("s"), 0.0f);
    EXPECT_EQ(store.GetInt("changed"), 0);
    EXPECT_EQ(store.GetFloat("changed"), 1.5f);
    // HasKey ignores the type, so it can be true while GetInt returns 0. A default from a getter
    // therefore does not prove that a key is absent.
    EXPECT_TRUE(store.HasKey("s"));
  }
}

// Three keys that differ in case or by one trailing space must stay three rows. With a
// case-insensitive or trimming comparison, later writes would overwrite earlier ones. "volum"
// checks that a prefix does not match.
TEST_F(PrefsTest, KeysAreExactAndCaseSensitive) {
  {
    PrefsStore store(file_);
    store.SetInt("Volume", 1);
    store.SetInt("volume", 2);
    store.SetInt("volume ", 3);
  }
  PrefsStore store(file_);
  EXPECT_EQ(store.GetInt("Volume"), 1);
  EXPECT_EQ(store.GetInt("volume"), 2);
  EXPECT_EQ(store.GetInt("volume "), 3);
  EXPECT_FALSE(store.HasKey("VOLUME"));
  EXPECT_FALSE(store.HasKey("volum"));
}

// Rows another tool wrote that do not fit their declared kind are skipped; the rest still load.
// Rows written by another tool or a hand edit: a value of another type than its key's kind is
// kept only when it converts exactly, and every such row is named in one warning line.
TEST_F(PrefsTest, RowsOfAnotherTypeAreLoggedAndKeptOnlyWhenTheyConvertExactly) {
  { PrefsStore store(file_); store.SetInt("good", 5); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // The second column is the kind: 1 for an integer, 2 for a float, 3 for text. 5000000000 is
  // above the int32_t limit of 2147483647. 3.0 converts to 3 without loss, while 3.5 does not.
  // 16777217 is 2^24 + 1, which a float's 24-bit significand cannot hold (the nearest is
  // 16777216), so it is dropped, whereas 7 becomes 7.0f exactly.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('text as int', 1, 'abc');"
                         "INSERT INTO prefs VALUES('too big', 1, 5000000000);"
                         "INSERT INTO prefs VALUES('unknown kind', 99, 1);"
                         "INSERT INTO prefs VALUES('whole real as int', 1, 3.0);"
                         "INSERT INTO prefs VALUES('fraction as int', 1, 3.5);"
                         "INSERT INTO prefs VALUES('int as float', 2, 7);"
                         "INSERT INTO prefs VALUES('int too fine for a float', 2, 16777217);"
                         "INSERT INTO prefs VALUES('number as text', 3, 12);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  PrefsStore store(file_);
  EXPECT_EQ(store.GetInt("good"), 5);
  EXPECT_EQ(store.GetInt("whole real as int"), 3);
  EXPECT_EQ(store.GetFloat("int as float"), 7.0f);
  for (const char* dropped :
       {"text as int", "too big", "unknown kind", "fraction as int", "int too fine for a float", "number as text"})
    EXPECT_FALSE(store.HasKey(dropped)) << dropped;
  EXPECT_TRUE(ErrorLines().empty());
  const auto lines = Log::Lines();
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(Log::Texts());
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  for (const char* named : {"\"text as int\" (a text stored as an integer, dropped)",
                            "\"whole real as int\" (a real stored as an integer, kept: it converts exactly)",
                            "\"unknown kind\" (an integer stored as an unknown kind, dropped)", "\"number as text\""})
    EXPECT_NE(lines[0].text.find(named), std::string::npos) << named << " in " << lines[0].text;
}

TEST_F(PrefsTest, EmptyFileIsAFreshStoreNotACorruptOne) {
  // SQLite itself takes a zero-length file for an empty database, so this must not end in a file
  // set aside. The same empty file beside a leftover journal is treated as bad; see
  // EmptyFileBesideAJournal below.
  WriteBytes(file_, "");
  {
    PrefsStore store(file_);
    EXPECT_FALSE(store.HasKey("x"));
    store.SetInt("x", 3);
  }
  EXPECT_TRUE(ErrorLines().empty());
  EXPECT_TRUE(Siblings(dir_.Path(), "prefs.db.corrupt-").empty());
  EXPECT_EQ(PrefsStore(file_).GetInt("x"), 3);
}

// A real store with enough rows to span many pages, closed cleanly so everything is in the main file.
void MakeBigStore(const fs::path& file) {
  // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096 bytes before any overhead.
  // Cutting such a file in half is certain to remove pages in use.
  PrefsStore store(file);
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// One way for the store's path to be unusable. make receives the path and leaves the bad thing
// there. isDirectory means there are no bytes to compare, so a file inside is checked instead;
// withCompanions makes the test put garbage -wal and -shm files beside it.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool isDirectory = false;
  bool withCompanions = false;
};

// The seed is fixed, so two calls with the same size return the same bytes. BadFileTest relies on
// this: it writes Garbage(5000) as the journal and later compares the moved file with a fresh
// Garbage(5000).
std::string Garbage(std::size_t size) {
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFileCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadFileTest : public PrefsTest, public testing::WithParamInterface<BadFileCase> {};

// Each case goes through the same steps: make the bad file, open a store on it, use that store,
// then check the single error line, the files set aside, and a clean reopen of the replacement.
TEST_P(BadFileTest, IsReportedOnceKeptAsideAndReplacedByAFreshStore) {
  const BadFileCase& c = GetParam();
  c.make(file_);
  if (c.withCompanions) {
    WriteBytes(fs::path(file_.string() + "-wal"), Garbage(5000));
    WriteBytes(fs::path(file_.string() + "-shm"), Garbage(300));
  }
  // Taken after make and before the store first touches the path, so it is the exact content that
  // the file set aside must still have.
  const std::string before = c.isDirectory ? "" : ReadBytes(file_);
  // Drops anything logged while the bad file was made, since the TruncatedDatabase case opens a
  // real store to build it. The error count below must cover the opening alone.
  Log::Clear();

  {
    PrefsStore store(file_);
    // In the TruncatedDatabase case this key did exist before the damage, so the replacement must
    // start empty even there.
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(store.GetString("key1"), "");
    store.SetInt("after", 11);
    EXPECT_EQ(store.GetInt("after"), 11);
  }

  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << "lines: " << testing::PrintToString(Log::Texts());
  const auto aside = Siblings(dir_.Path(), "prefs.db.corrupt-");
  std::vector<fs::path> main;
  for (const auto& p : aside) {
    const std::string n = p.filename().string();
    // The companions are set aside under the main file's new name plus their own suffix, so they
    // share the prefix and have to be filtered out to leave just the one main file.
    if (!n.ends_with("-wal") && !n.ends_with("-shm")) main.push_back(p);
  }
  ASSERT_EQ(main.size(), 1u);
  // The line has to name both the original path and the new one, so that a player can find the old
  // data.
  EXPECT_NE(errors[0].text.find(file_.string()), std::string::npos) << errors[0].text;
  EXPECT_NE(errors[0].text.find(main[0].string()), std::string::npos) << errors[0].text;
  if (c.isDirectory) {
    EXPECT_TRUE(fs::is_regular_file(main[0] / "inside"));
  } else {
    EXPECT_TRUE(ReadBytes(main[0]) == before) << "the file kept aside must be untouched";
  }
  if (c.withCompanions) {
    EXPECT_TRUE(ReadBytes(fs::path(main[0].string() + "-wal")) == Garbage(5000));
    // The -shm is SQLite's scratch index and may be rewritten; it only has to be kept.
    EXPECT_TRUE(fs::exists(fs::path(main[0].string() + "-shm")));
    // Left in place, the old journal would be taken by SQLite as belonging to the new database. A
    // -wal file with other content is allowed here, because the fresh store may have made its own.
    EXPECT_FALSE(fs::exists(fs::path(file_.string() + "-wal")) && ReadBytes(fs::path(file_.string() + "-wal")) == Garbage(5000))
        << "the old journal must not stay beside the fresh store";
  }

  Log::Clear();
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("after"), 11);
  EXPECT_TRUE(ErrorLines().empty()) << "the fresh store must itself be sound";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BadFileTest,
    testing::Values(
        BadFileCase{"Garbage", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }},
        BadFileCase{"GarbageWithJournals", [](const fs::path& f) { WriteBytes(f, Garbage(8192)); }, false, true},
        BadFileCase{"EmptyFileBesideAJournal", [](const fs::path& f) { WriteBytes(f, ""); }, false, true},
        BadFileCase{"FewBytes", [](const fs::path& f) { WriteBytes(f, "hello"); }},
        BadFileCase{"HeaderThenGarbage",
                    [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3", 16) + Garbage(4080)); }},
        BadFileCase{"TruncatedDatabase",
                    [](const fs::path& f) {
                      MakeBigStore(f);
                      // The header survives, so the file still looks like SQLite, but half of the
                      // pages it refers to are gone.
                      fs::resize_file(f, fs::file_size(f) / 2);
                    }},
        BadFileCase{"ForeignSchema",
                    [](const fs::path& f) {
                      // This is a sound SQLite database, so an integrity check alone would pass
                      // it. What makes it unusable is a prefs table with columns other than the
                      // store's own.
                      sqlite3* db = nullptr;
                      sqlite3_open(f.c_str(), &db);
                      sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2)", nullptr, nullptr,
                                   nullptr);
                      sqlite3_close(db);
                    }},
        BadFileCase{"Directory",
                    [](const fs::path& f) {
                      // The file inside lets the test see that the directory was moved whole and
                      // not emptied or deleted.
                      fs::create_directory(f);
                      WriteBytes(f / "inside", "keep me");
                    },
                    true}),
    [](const testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.name); });

// Two bad files in the same second must not land on the same aside name: the second move would
// overwrite the first.
TEST_F(PrefsTest, RepeatedBadFilesAreAllKept) {
  // Each round overwrites the fresh store left by the round before, which is closed by then, with
  // new garbage. The texts differ so that a lost file can be told from a kept one.
  for (int i = 0; i < 3; ++i) {
    WriteBytes(file_, "garbage " + std::to_string(i));
    PrefsStore store(file_);
  }
  EXPECT_EQ(ErrorLines().size(), 3u);
  std::vector<std::string> kept;
  for (const auto& p : Siblings(dir_.Path(), "prefs.db.corrupt-")) kept.push_back(ReadBytes(p));
  // The order of the names set aside need not follow the order of writing, so the contents are
  // sorted before they are compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(PrefsTest, UncreatableStoreRunsInMemoryWithOneError) {
  // A regular file in the place of the parent directory makes both creating the directory and
  // opening the store fail. Unlike removed permissions, this also works when the tests run as
  // root.
  WriteBytes(dir_ / "blocker", "a file where a directory should be");
  const fs::path file = dir_ / "blocker" / "prefs.db";
  {
    PrefsStore store(file);
    store.SetInt("i", 4);
    store.SetFloat("f", 0.5f);
    store.SetString("s", "kept for the run");
    EXPECT_EQ(store.GetInt("i"), 4);
    EXPECT_EQ(store.GetFloat("f"), 0.5f);
    EXPECT_EQ(store.GetString("s"), "kept for the run");
  }
  // One line when it starts, one at the end naming what the run could not keep.
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(Log::Texts());
  EXPECT_NE(errors[0].text.find(file.string()), std::string::npos) << errors[0].text;
  // rfind with position 0 is a prefix test, which leaves the reason at the end of the line open.
  // The keys are named in sorted order, f, i, s, though they were written as i, f, s.
  EXPECT_EQ(errors[1].text.rfind("prefs: could not save \"f\", \"i\", \"s\" to \"" + file.string() + "\"", 0), 0u)
      << errors[1].text;
  // The obstacle belongs to someone else: it is not the store's file, so it must not be moved
  // aside or overwritten as a bad store would be.
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a directory should be");
  EXPECT_EQ(PrefsStore(file).GetInt("i"), 0);
}

// The directory could not be made at start; once it can, what the run wrote is saved.
TEST_F(PrefsTest, AStoreThatCouldNotBeMadeAtStartIsMadeAsSoonAsItCanBe) {
  WriteBytes(dir_ / "blocker", "in the way for a while");
  const fs::path file = dir_ / "blocker" / "prefs.db";
  {
    PrefsStore store(file);
    store.SetInt("HighScore", 40);
    ASSERT_TRUE(store.SavingProblem().has_value());
    EXPECT_FALSE(store.SaveUnsaved());
    fs::remove(dir_ / "blocker");
    // After the removal nothing exists at "blocker", so this call has to create the directory as
    // well as the database before it can save the value.
    EXPECT_TRUE(store.SaveUnsaved());
    EXPECT_FALSE(store.SavingProblem().has_value());
  }
  EXPECT_EQ(PrefsStore(file).GetInt("HighScore"), 40);
  // One line for the whole episode: the failed SaveUnsaved in the middle must not log a second
  // error.
  EXPECT_EQ(ErrorLines().size(), 1u) << testing::PrintToString(Log::Texts());
}

// The run ends between two retries: what it wrote still gets one last try.
TEST_F(PrefsTest, WhatWaitsForARetryIsTriedOnceMoreWhenTheStoreGoes) {
  WriteBytes(dir_ / "blocker", "in the way until the very end");
  const fs::path file = dir_ / "blocker" / "prefs.db";
  {
    PrefsStore store(file);
    store.SetInt("HighScore", 40);
    ASSERT_TRUE(store.SavingProblem().has_value());
    // Nothing calls SaveUnsaved after this, so the value can reach the file only through the
    // store's own retry or its destructor.
    fs::remove(dir_ / "blocker");
  }
  EXPECT_EQ(PrefsStore(file).GetInt("HighScore"), 40);
}

// Another program (a backup, a sync tool) holding the store's write lock, as long as it lives.
class WriteLockHolder {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. It fails if another connection is writing, so callers must check held() before they
  // rely on the lock.
  explicit WriteLockHolder(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLockHolder() { Release(); }
  bool held() const { return held_; }
  // Changes a value behind the game's back, then lets go.
  void Release(const char* sql = nullptr) {
    // Makes a second call harmless: after an explicit Release the destructor calls it again and
    // finds nothing to do.
    if (db_ == nullptr) return;
    // Runs inside the transaction that is already open, so the change becomes visible at the same
    // moment the lock goes, and the store cannot write in between.
    if (sql != nullptr) sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// At the end of a run the store waits a while for a program that holds it; then it names in one
// line what it could not save.
TEST_F(PrefsTest, AtTheEndValuesWaitABoundedTimeForAHeldStoreAndWhatIsLeftIsNamed) {
  struct Case {
    const char* name;
    std::chrono::milliseconds heldFor;
    bool saved;
  } cases[] = {{"let go during the wait", std::chrono::milliseconds(500), true},
               {"held past the wait", std::chrono::milliseconds(8000), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    { PrefsStore(file_).SetInt("HighScore", 1); }
    Log::Clear();
    // Taken after the first store has closed and before the next one opens, so that store has to
    // open and read while the lock is held, and just its writes fail.
    auto holder = std::make_unique<WriteLockHolder>(file_);
    ASSERT_TRUE(holder->held());
    std::thread release([&holder, &c] {
      std::this_thread::sleep_for(c.heldFor);
      holder->Release();
    });
    // The measured span covers opening, the failed writes and the destructor, so a wait in any of
    // them counts.
    const auto start = std::chrono::steady_clock::now();
    {
      PrefsStore store(file_);
      store.SetInt("HighScore", 250);
      store.SetString("DateTime", "07/02/2020 16:58:09");
      ASSERT_TRUE(store.SavingProblem().has_value());
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the file is opened again, so the lock and its connection are gone and the
    // reads below do not compete with them.
    release.join();
    // In the second case the lock lasts eight seconds, so a store that is gone sooner stopped
    // waiting by itself.
    EXPECT_LT(waited, std::chrono::seconds(8)) << "the wait is bounded";
    const auto errors = ErrorLines();
    if (c.saved) {
      EXPECT_EQ(PrefsStore(file_).GetInt("HighScore"), 250);
      EXPECT_EQ(errors.size(), 1u) << "only the first failure: " << testing::PrintToString(Log::Texts());
    } else {
      // The earlier value is still there: giving up must leave the file as it was.
      EXPECT_EQ(PrefsStore(file_).GetInt("HighScore"), 1);
      ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(Log::Texts());
      EXPECT_EQ(errors[1].text, "prefs: could not save \"DateTime\", \"HighScore\" to \"" + file_.string() +
                                    "\" before the game closed (another program is using the saved data)");
    }
  }
}

// "Nothing was lost" is said only once the file is known to hold what the run holds.
TEST_F(PrefsTest, SavingAgainSaysNothingWasLostOnlyWhenTheFileHoldsWhatTheRunHolds) {
  struct Case {
    const char* name;
    const char* behindOurBack;
    bool nothingLost;
  } cases[] = {{"the file kept every value", nullptr, true},
               {"a value changed behind the run's back", "UPDATE prefs SET value = 5 WHERE key = 'HighScore'", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    PrefsStore store(file_);
    store.SetInt("HighScore", 120);
    WriteLockHolder holder(file_);
    ASSERT_TRUE(holder.held());
    Log::Clear();
    // The lock makes this write wait in memory. HighScore was saved before and is not waiting, so
    // a check of the waiting keys alone would miss a change to it.
    store.SetInt("Kills", 7);
    ASSERT_TRUE(store.SavingProblem().has_value());
    // In the second case the file now says HighScore is 5 while the run still holds 120. Saving
    // Kills then succeeds, but the file and the run no longer agreed, so the reassuring ending
    // must be left out.
    holder.Release(c.behindOurBack);
    ASSERT_TRUE(store.SaveUnsaved());
    const std::string again = "prefs: saving to \"" + file_.string() + "\" again";
    const std::vector<std::string> said = Log::Texts();
    EXPECT_EQ(std::count(said.begin(), said.end(), again + "; nothing was lost"), c.nothingLost ? 1 : 0)
        << testing::PrintToString(said);
    // Counts lines by their beginning, so both cases need exactly one "again" line; the check
    // before it decides which ending that line has.
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [&](const std::string& line) { return line.rfind(again, 0) == 0; }), 1)
        << testing::PrintToString(said);
  }
}

TEST_F(PrefsTest, FacadeWithoutAStoreReadsDefaultsDropsWritesAndLogsNothing) {
  Prefs::Use(nullptr);
  EXPECT_EQ(Prefs::Current(), nullptr);
  Prefs::SetInt("i", 5);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "x");
  EXPECT_EQ(Prefs::GetInt("i"), 0);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.0f);
  EXPECT_EQ(Prefs::GetString("s"), "");
  // Checks all levels, not just errors: code that runs without a store must not fill the log with
  // warnings either.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsTest, FacadeTalksToTheStoreInUse) {
  {
    PrefsStore store(file_);
    Prefs::Use(&store);
    EXPECT_EQ(Prefs::Current(), &store);
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "x");
    EXPECT_EQ(store.GetInt("i"), 5);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "x");

    Prefs::Use(nullptr);
    // Dropped, not kept for a later store: the detached one still holds 5, here and after the
    // reopen.
    Prefs::SetInt("i", 6);
    EXPECT_EQ(Prefs::GetInt("i"), 0);
    EXPECT_EQ(store.GetInt("i"), 5);
  }
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("i"), 5);
  EXPECT_EQ(reopened.GetString("s"), "x");
}

TEST_F(PrefsTest, DestroyingTheStoreInUseDetachesTheFacade) {
  {
    PrefsStore store(file_);
    Prefs::Use(&store);
    Prefs::SetInt("i", 5);
  }
  // The facade holds a plain pointer to a store it does not own, so the store's destructor has to
  // clear it. Otherwise the next call would use a destroyed object.
  EXPECT_EQ(Prefs::Current(), nullptr);
  EXPECT_EQ(Prefs::GetInt("i"), 0);
  Prefs::SetInt("i", 6);  // must not touch the destroyed store

  PrefsStore other(dir_ / "other.db");
  Prefs::Use(&other);
  { PrefsStore unrelated(dir_ / "unrelated.db"); }
  EXPECT_EQ(Prefs::Current(), &other) << "only the store in use detaches";
}

std::string Key(int n) {
  std::string key = "k";
  key += std::to_string(n);
  return key;
}

// Thousands of writes in a burst: the WAL must stay bounded while the store is open (a soak run
// writes for hours), fold back into the main file on close, and lose nothing on the way.
TEST_F(PrefsTest, LongWriteBurstKeepsTheJournalBoundedAndLosesNothing) {
  constexpr int kWrites = 20000;
  const fs::path wal(file_.string() + "-wal");
  std::uintmax_t largestWal = 0;
  {
    PrefsStore store(file_);
    for (int i = 0; i < kWrites; ++i) {
      store.SetInt(Key(i % 50), i);
      // Sampled every 500 writes while the store is open, since the journal is gone once it
      // closes.
      if (i % 500 == 0 && fs::exists(wal)) largestWal = std::max(largestWal, fs::file_size(wal));
    }
  }
  // Unchecked, 20000 one-page commits would make a WAL of some 80 MB. At about 1 MB the writer
  // waits for the worker's checkpoint and truncates the WAL itself, however busy the machine.
  EXPECT_LT(largestWal, 2u << 20);
  EXPECT_FALSE(fs::exists(wal)) << "a clean close leaves everything in the main file";
  PrefsStore reopened(file_);
  // The last 50 writes touch each key once: key 0 ends with 19950 and key 49 with 19999.
  for (int k = 0; k < 50; ++k) EXPECT_EQ(reopened.GetInt(Key(k)), kWrites - 50 + k);
  EXPECT_TRUE(ErrorLines().empty());
}

// The store's own table still reads, but another part of the file is damaged: the integrity
// check fails. The file is moved aside as before, and what could be read comes along.
TEST_F(PrefsTest, AFailedIntegrityCheckKeepsEveryRowThatStillReads) {
  {
    PrefsStore store(file_);
    for (int i = 0; i < 30; ++i) store.SetInt("Counter" + std::to_string(i), 1000 + i);
    store.SetString("DateTime", "07/02/2020 16:58:09");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // Leaving WAL mode folds the journal into the main file, so the bytes edited below are the
  // complete database and no journal page can hide the damage. The extra table and index give the
  // test something to break that the store never reads.
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=DELETE; CREATE TABLE notes(a TEXT); CREATE INDEX notes_a ON notes(a);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO notes SELECT printf('note %04d', i) FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'notes_a'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  const int indexRoot = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // Scribble over the index's root page: the index is broken, the prefs table is not.
  std::string bytes = ReadBytes(file_);
  const std::size_t page = 4096;
  ASSERT_GE(bytes.size(), page * static_cast<std::size_t>(indexRoot));
  // SQLite numbers pages from 1, so page N starts at 4096 * (N - 1): a root at page 5 would cover
  // bytes 16384 to 20479. Overwriting that one page leaves the pages of the prefs table intact.
  for (std::size_t i = 0; i < page; ++i) bytes[page * static_cast<std::size_t>(indexRoot - 1) + i] = static_cast<char>(0x5A);
  WriteBytes(file_, bytes);
  Log::Clear();

  {
    PrefsStore store(file_);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(store.GetInt("Counter" + std::to_string(i)), 1000 + i);
    EXPECT_EQ(store.GetString("DateTime"), "07/02/2020 16:58:09");
  }
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(Log::Texts());
  // 31 is the 30 counters plus DateTime.
  EXPECT_NE(errors[0].text.find("with the 31 values that could still be read"), std::string::npos) << errors[0].text;
  ASSERT_EQ(Siblings(dir_.Path(), "prefs.db.corrupt-").size(), 1u);
  EXPECT_EQ(ReadBytes(Siblings(dir_.Path(), "prefs.db.corrupt-")[0]), bytes) << "kept aside untouched";
  Log::Clear();
  PrefsStore reopened(file_);
  EXPECT_EQ(reopened.GetInt("Counter29"), 1029) << "the salvaged rows are in the fresh file";
  EXPECT_TRUE(ErrorLines().empty());
}

// Another program holding the store's lock for a moment at start is waited for, not given up on.
TEST_F(PrefsTest, AStoreLockedForAMomentAtStartIsWaitedFor) {
  { PrefsStore(file_).SetInt("HighScore", 77); }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read. Exclusive locking mode shuts readers
  // out too, so the store cannot even load its values until the lock goes.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Switching back to NORMAL does not release the file lock by itself; SQLite does that at its
    // next access to the database, which is what the SELECT is for.
    sqlite3_exec(holder, "COMMIT; PRAGMA locking_mode=NORMAL; SELECT 1 FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  });
  // The constructor has to sit out the 300 ms. If it gave up, the store would run in memory and
  // HighScore would read 0.
  PrefsStore store(file_);
  release.join();
  EXPECT_EQ(store.GetInt("HighScore"), 77);
  EXPECT_FALSE(store.SavingProblem().has_value());
  EXPECT_TRUE(ErrorLines().empty()) << testing::PrintToString(Log::Texts());
}

// Sets or unsets environment variables for one scope and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    // Just the first Set of a name records the old value. A later one would record a value set by
    // the guard itself and put that back in the end.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    // An empty value is set as an empty variable, while nullopt removes it. The cases below need
    // both, because a program can tell the two apart.
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// The fields stand in order of precedence, from the command line flag down to HOME. nullopt means
// not given at all, an empty string means given but empty.
struct ResolveCase {
  const char* name;
  std::optional<std::string> flag;
  std::optional<std::string> dataDir;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string expected;
};

class DataDirResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(DataDirResolveTest, PicksTheFirstUsableSource) {
  const ResolveCase& c = GetParam();
  EnvGuard env;
  // All three variables are set or removed in each case, so the environment of the machine running
  // the tests cannot decide the result.
  env.Set("PILLSTORM_DATA_DIR", c.dataDir);
  env.Set("XDG_DATA_HOME", c.xdg);
  env.Set("HOME", c.home);
  EXPECT_EQ(DataDir::Resolve(c.flag), fs::path(c.expected));
}

// The flag and PILLSTORM_DATA_DIR are used as given, while "pillstorm" is added below the shared
// XDG and HOME locations. A relative flag is kept, as the user chose it, but a relative
// XDG_DATA_HOME is skipped, since the XDG rules ask for absolute paths. An empty value falls
// through to the next source.
INSTANTIATE_TEST_SUITE_P(
    DataDir, DataDirResolveTest,
    testing::Values(ResolveCase{"FlagBeatsAll", "/flag", "/env", "/xdg", "/home/u", "/flag"},
                    ResolveCase{"RelativeFlagKeptAsGiven", "saves", "/env", "/xdg", "/home/u", "saves"},
                    ResolveCase{"EmptyFlagFallsThrough", "", "/env", "/xdg", "/home/u", "/env"},
                    ResolveCase{"EnvBeatsXdg", std::nullopt, "/env", "/xdg", "/home/u", "/env"},
                    ResolveCase{"EmptyEnvFallsThrough", std::nullopt, "", "/xdg", "/home/u", "/xdg/pillstorm"},
                    ResolveCase{"XdgBeatsHome", std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/pillstorm"},
                    ResolveCase{"RelativeXdgIgnored", std::nullopt, std::nullopt, "rel/xdg", "/home/u",
                                "/home/u/.local/share/pillstorm"},
                    ResolveCase{"EmptyXdgIgnored", std::nullopt, std::nullopt, "", "/home/u",
                                "/home/u/.local/share/pillstorm"},
                    ResolveCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "/home/u",
                                "/home/u/.local/share/pillstorm"}),
    [](const testing::TestParamInfo<ResolveCase>& param) { return std::string(param.param.name); });

TEST(DataDirResolveStateTest, LogsGoToTheXdgStateHomeElseUnderHome) {
  // A relative, an empty and a missing XDG_STATE_HOME must all lead to the same fallback under
  // HOME, as with the data directory.
  const struct {
    std::optional<std::string> xdg;
    std::string expected;
  } cases[] = {
      {"/xdg/state", "/xdg/state/pillstorm"},
      {"rel/state", "/home/u/.local/state/pillstorm"},
      {"", "/home/u/.local/state/pillstorm"},
      {std::nullopt, "/home/u/.local/state/pillstorm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    EnvGuard env;
    env.Set("XDG_STATE_HOME", c.xdg);
    env.Set("HOME", "/home/u");
    env.Set("PILLSTORM_DATA_DIR", "/data");  // moves the saves, not the logs
    EXPECT_EQ(DataDir::ResolveState(), fs::path(c.expected));
  }
}

TEST(DataDirPrepareTest, CreatesNestedDirectoriesAndLeavesNoProbeBehind) {
  ScratchDir dir;
  const fs::path target = dir / "a";
  const fs::path nested = target / "b" / "c";
  EXPECT_EQ(DataDir::Prepare(nested), std::nullopt);
  EXPECT_TRUE(fs::is_directory(nested));
  // Anything Prepare writes to find out whether the directory is usable must be gone when it
  // returns.
  EXPECT_TRUE(fs::is_empty(nested));
  EXPECT_EQ(DataDir::Prepare(nested), std::nullopt) << "an existing directory is fine too";
}

TEST(DataDirPrepareTest, FailsUnderARegularFileWithOneLineNamingTheDirectory) {
  ScratchDir dir;
  WriteBytes(dir / "file", "x");
  // Two different failures: the target itself is a regular file, and the target would lie beneath
  // one.
  for (const fs::path& target : {dir / "file", dir / "file" / "sub"}) {
    SCOPED_TRACE(target.string());
    const std::optional<std::string> error = DataDir::Prepare(target);
    ASSERT_TRUE(error.has_value());
    const std::string head = "cannot use data directory \"" + target.string() + "\": ";
    EXPECT_TRUE(error->starts_with(head)) << *error;
    EXPECT_GT(error->size(), head.size()) << "a reason must follow";
    // The message must fit on one line, whatever reason follows the fixed beginning.
    EXPECT_EQ(error->find('\n'), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(dir / "file"), "x");
}

}  // namespace
}  // namespace platform
