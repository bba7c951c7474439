/*
 * Checks how configuration values are found, validated and layered: a shipped file, a player's
 * file on top of it, and overrides on top of both. ConfigValues holds one state for the whole
 * process; UseFile chooses the files and drops earlier values and overrides, and the getters
 * answer from that choice. A test therefore calls UseFile before it reads, and TearDown resets the
 * choice. Problems are compared as exact log lines, so the log has to be empty before the step
 * under test.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/outside/ads.h"
#include "platform/outside/android_bridge.h"
#include "platform/objects/log.h"
#include "services/config_values.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // An empty optional removes the variable for the scope, which is not the same as setting it to
  // an empty string; one test below needs both. The old value is copied first, because the pointer
  // from getenv may not survive setenv.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts back the difference too: a variable that did not exist before is removed, not left empty.
  ~ScopedEnv() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Two copies would each restore the variable, the later one possibly over a value set since.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> before_;
};

// Reads the shipped file without going through ConfigValues, so expected values come from a
// separate reading and need no change here when the file does. A missing or broken file makes
// parse throw.
Json ShippedValues() {
  std::ifstream in(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  return Json::parse(in);
}

// Gives each test an empty log and a scratch directory. The XDG_CONFIG_HOME member is set when the
// fixture is built, before SetUp, and restored after TearDown, so it covers the whole test.
class ConfigValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    // The process id keeps test programs that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("pillstorm_config_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Forgets the test's file and overrides, so the next test does not inherit values from a
    // directory that is about to go.
    ConfigValues::UseFile(std::nullopt);
    fs::remove_all(dir_);
  }
  // Creates or replaces a file below dir_; `name` may contain folders, which are made as needed.
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned.
  fs::path Write(const std::string& text, const std::string& name = "config.json") {
    fs::path file = dir_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }
  fs::path dir_;
  // Nobody's own configuration leaks into a test.
  ScopedEnv configHome_{"XDG_CONFIG_HOME", (fs::temp_directory_path() / "pillstorm_no_config_home").string()};
};

TEST_F(ConfigValuesTest, TheShippedFileHoldsAUsableKeyAndStorePage) {
  ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  EXPECT_TRUE(platform::Ads::IsValidAppKey(ConfigValues::AdAppKey())) << ConfigValues::AdAppKey();
  // Calling rfind with position 0 can match only at the very start, so a result of 0 means the
  // text begins with the prefix.
  EXPECT_EQ(ConfigValues::StorePage().rfind("https://", 0), 0u) << ConfigValues::StorePage();
  EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(ConfigValuesTest, TheShippedFileGivesEveryAddressAndIdentifier) {
  ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  for (const std::string& page : {ConfigValues::FeedUrl(), ConfigValues::DeveloperPage(), ConfigValues::InstagramPage(),
                                  ConfigValues::YoutubeChannel(), ConfigValues::FacebookPage()})
    EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
  EXPECT_NE(ConfigValues::FeedUrl().find("output=tsv"), std::string::npos);
  EXPECT_FALSE(ConfigValues::FacebookPageId().empty());
  EXPECT_TRUE(ConfigValues::InstalledPackages().empty()) << "no Android package manager on desktop";
  EXPECT_TRUE(ConfigValues::Services().empty()) << "the game keeps its own record unless a server is named";
  std::set<std::string> identifiers;
  const Json shipped = ShippedValues();
  // The keys come from the file itself, so a new leaderboard or achievement is picked up here and
  // changes the count expected below.
  for (const auto& [key, value] : shipped.items()) {
    if (key.rfind("leaderboard_", 0) != 0 && key.rfind("achievement_", 0) != 0) continue;
    EXPECT_FALSE(ConfigValues::Get(key).empty()) << key;
    identifiers.insert(ConfigValues::Get(key));
  }
  // A set drops repeats, so two keys sharing one identifier would bring the size below 14.
  EXPECT_EQ(identifiers.size(), 14u) << "fourteen distinct game-services identifiers";
  EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(ConfigValuesTest, TheAssetFolderFromTheEnvironmentIsSearchedFirst) {
  Write(R"({"adAppKey": "0f0f0f0f", "storePage": "https://example.org/game"})");
  // Has to be in place before UseFile(std::nullopt), which leaves ConfigValues to search for its
  // files by itself.
  ScopedEnv assets("PILLSTORM_ASSET_DIR", dir_.string());
  ConfigValues::UseFile(std::nullopt);
  EXPECT_EQ(ConfigValues::AdAppKey(), "0f0f0f0f");
  EXPECT_EQ(ConfigValues::StorePage(), "https://example.org/game");
}

TEST_F(ConfigValuesTest, ABadFileOrValueReadsEmptyWithOneLineThatNeverShowsTheKey) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
    std::string key;
    std::string store;
    std::string error;  // after "<file>: "
  };
  // A complete file with one field changed or removed.
  auto with = [](const char* field, std::optional<Json> value) {
    Json values = ShippedValues();
    if (value) {
      values[field] = *value;
    } else {
      values.erase(field);
    }
    return values.dump();
  };
  const std::string shippedKey = ShippedValues()["adAppKey"];
  const std::string shippedStore = ShippedValues()["storePage"];
  // Text that is not a JSON object loses all the values, while a bad field loses only itself: a
  // storePage of 7 reads empty and the key still stands. An unknown field such as "storePgae" is
  // reported and costs nothing else.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, "", "", "cannot be read as an object of configuration values"},
      {"not json", "{adAppKey", "", "", "cannot be read as an object of configuration values"},
      {"a list", "[1, 2]", "", "", "cannot be read as an object of configuration values"},
      {"key in capitals", with("adAppKey", "1A2B3C4D"), "", shippedStore, "\"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key too long", with("adAppKey", "1a2b3c4d5"), "", shippedStore, "\"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key not hex", with("adAppKey", "1a2b3c4g"), "", shippedStore, "\"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key missing", with("adAppKey", std::nullopt), "", shippedStore, "missing \"adAppKey\""},
      {"store a number", with("storePage", 7), shippedKey, "", "\"storePage\" must be a text value"},
      {"page id with letters", with("facebookPageId", "12a4"), shippedKey, shippedStore, "\"facebookPageId\" must be digits only"},
      {"packages not a list", with("installedPackages", "com.facebook.katana"), shippedKey, shippedStore,
       "\"installedPackages\" must be a list of text values"},
      {"packages with a number", with("installedPackages", Json::array({"com.a", 3})), shippedKey, shippedStore,
       "\"installedPackages\" must be a list of text values"},
      {"unknown field", with("storePgae", "https://s"), shippedKey, shippedStore, "\"storePgae\" is not a configuration value"},
  };
  const fs::path file = dir_ / "config.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Log::Clear();
    // The "no file" row needs the path to be truly absent, whatever order the rows are in.
    fs::remove(file);
    if (c.text) Write(*c.text);
    // The path is the same in each row; choosing it again is what makes the new text count.
    ConfigValues::UseFile(file);
    EXPECT_EQ(ConfigValues::AdAppKey(), c.key);
    EXPECT_EQ(ConfigValues::StorePage(), c.store);
    // Comparing the whole list also shows that two getters on one bad file log its fault once, not
    // once each.
    EXPECT_EQ(platform::Log::Texts(), std::vector<std::string>{file.string() + ": " + c.error});
    for (const std::string& line : platform::Log::Texts())
      for (const char* key : {"1A2B3C4D", "1a2b3c4d5", "1a2b3c4g"}) EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
}

TEST_F(ConfigValuesTest, AFileMissingManyFieldsNamesThemAllInOneLine) {
  const fs::path file = Write(R"({"adAppKey": "0f0f0f0f", "storePage": "https://s", "feedUrl": "https://f"})");
  ConfigValues::UseFile(file);
  EXPECT_EQ(ConfigValues::FeedUrl(), "https://f");
  ASSERT_EQ(platform::Log::Texts().size(), 1u);
  const std::string line = platform::Log::Texts()[0];
  // Fixes the first two names and their order. The list is not alphabetical, or "facebookPageId",
  // also missing here, would come between them.
  EXPECT_EQ(line.rfind(file.string() + ": missing \"developerPage\", \"instagramPage\"", 0), 0u) << line;
  EXPECT_NE(line.find("\"achievement_virus_dictator__kill_50000_virus\""), std::string::npos) << line;
  EXPECT_EQ(line.find("\"feedUrl\""), std::string::npos) << "present fields are not named: " << line;
}

TEST_F(ConfigValuesTest, TheFileIsReadOnceUntilAnotherIsChosen) {
  fs::path file = Write(R"({"adAppKey": "aaaaaaaa", "storePage": "https://one"})");
  ConfigValues::UseFile(file);
  EXPECT_EQ(ConfigValues::AdAppKey(), "aaaaaaaa");
  // Changes the file behind ConfigValues' back; only the UseFile call further down makes the new
  // text visible.
  Write(R"({"adAppKey": "bbbbbbbb", "storePage": "https://two"})");
  EXPECT_EQ(ConfigValues::AdAppKey(), "aaaaaaaa") << "values are kept from the first read";
  ConfigValues::UseFile(file);
  EXPECT_EQ(ConfigValues::AdAppKey(), "bbbbbbbb");
  EXPECT_EQ(ConfigValues::StorePage(), "https://two");
}

TEST_F(ConfigValuesTest, ThePlayerFileOverridesTheShippedOneAndAnOverrideBothOfThem) {
  const fs::path user = Write(R"({"storePage": "https://user/store", "feedUrl": "https://user/feed",
                                  "installedPackages": ["com.facebook.katana"], "services": "http://127.0.0.1:8480"})",
                              "home/config.json");
  // The second argument is the player's file, whose values win over the first. The override goes
  // in afterwards, because a later UseFile would drop it.
  ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json", user);
  ConfigValues::Override("feedUrl", "http://127.0.0.1:8080/feed");
  const Json shipped = ShippedValues();
  struct Case {
    std::string value;
    std::string expected;
  };
  // The getters run while this list is built, after the override is in place. feedUrl is given at
  // all three levels and must come from the override, storePage at two and must come from the
  // player's file, and the rest of the ladder falls through to the shipped values.
  const std::vector<Case> cases = {
      {ConfigValues::FeedUrl(), "http://127.0.0.1:8080/feed"},
      {ConfigValues::StorePage(), "https://user/store"},
      {ConfigValues::Services(), "http://127.0.0.1:8480"},
      {ConfigValues::DeveloperPage(), shipped["developerPage"]},
      {ConfigValues::AdAppKey(), shipped["adAppKey"]},
      {ConfigValues::Get("leaderboard_high_score"), shipped["leaderboard_high_score"]},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
  EXPECT_EQ(ConfigValues::InstalledPackages(), std::vector<std::string>{"com.facebook.katana"});
  // Fields absent from a player's file are not reported, unlike those absent from a file used
  // alone.
  EXPECT_TRUE(platform::Log::Lines().empty()) << "a player file may give any part of the values";
}

TEST_F(ConfigValuesTest, ThePlayerFileLivesInTheConfigurationDirectory) {
  // Three files with different store pages, so the value read tells which one was found.
  Write(ShippedValues().dump(), "assets/config.json");
  Write(R"({"storePage": "https://xdg"})", "xdg/pillstorm/config.json");
  Write(R"({"storePage": "https://home"})", "home/.config/pillstorm/config.json");
  ScopedEnv assets("PILLSTORM_ASSET_DIR", (dir_ / "assets").string());
  ScopedEnv home("HOME", (dir_ / "home").string());
  struct Case {
    const char* name;
    std::optional<std::string> configHome;
    std::string store;
  };
  // An empty XDG_CONFIG_HOME counts as unset, as the XDG base directory rules have it, and both
  // rows fall back to .config under HOME. When it names a directory with no file, HOME is not
  // tried: the shipped page stands although a file exists under home.
  const std::vector<Case> cases = {
      {"XDG_CONFIG_HOME set", (dir_ / "xdg").string(), "https://xdg"},
      {"XDG_CONFIG_HOME empty", std::string(), "https://home"},
      {"XDG_CONFIG_HOME unset", std::nullopt, "https://home"},
      {"no file there", (dir_ / "nowhere").string(), ShippedValues()["storePage"]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Covers the fixture's own setting for one pass of the loop and gives it back before the next
    // row.
    ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
    // Runs the search again, so that this row's variable is the one used.
    ConfigValues::UseFile(std::nullopt);
    EXPECT_EQ(ConfigValues::StorePage(), c.store);
  }
}

TEST_F(ConfigValuesTest, ABadPlayerFileOrFieldIsSkippedAndTheShippedValueStands) {
  const std::string shippedStore = ShippedValues()["storePage"];
  struct Case {
    const char* name;
    std::string text;
    std::string store;
    std::string feed;
    std::vector<std::string> errors;  // after "<file>: "
  };
  const std::string shippedFeed = ShippedValues()["feedUrl"];
  // The middle row shows that fields are judged one by one: storePage 3 is refused and the shipped
  // page stands, while feedUrl from the same file is taken. Text cut off before its end gives
  // nothing, so both values are the shipped ones.
  const std::vector<Case> cases = {
      {"not json", "{\"storePage\": ", shippedStore, shippedFeed, {"cannot be read as an object of configuration values"}},
      {"bad field beside a good one", R"({"storePage": 3, "feedUrl": "https://mine"})", shippedStore, "https://mine",
       {"\"storePage\" must be a text value"}},
      {"unknown field", R"({"colour": "red", "storePage": "https://mine"})", "https://mine", shippedFeed,
       {"\"colour\" is not a configuration value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Log::Clear();
    const fs::path user = Write(c.text, "user.json");
    ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json", user);
    EXPECT_EQ(ConfigValues::StorePage(), c.store);
    EXPECT_EQ(ConfigValues::FeedUrl(), c.feed);
    std::vector<std::string> expected;
    // The complaints name the player's file, not the shipped one, which has nothing to report.
    for (const std::string& error : c.errors) expected.push_back(user.string() + ": " + error);
    EXPECT_EQ(platform::Log::Texts(), expected);
  }
}

TEST_F(ConfigValuesTest, OverridesAreCheckedLikeFileValuesAndDroppedWhenTheFilesAreChosenAgain) {
  struct Case {
    const char* key;
    const char* value;
    std::string error;  // empty: taken
  };
  const std::vector<Case> cases = {
      {"facebookPageId", "1234", ""},
      {"facebookPageId", "12 34", "config override: \"facebookPageId\" must be digits only"},
      {"adAppKey", "ABCDEF12", "config override: \"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"feedUrll", "http://x", "config override: \"feedUrll\" is not a configuration value"},
  };
  const fs::path shipped = fs::path(PILLSTORM_ASSET_DIR) / "config.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // Drops the override of the row before. Otherwise the 1234 taken in the first row would still
    // be there as the starting value of the second.
    ConfigValues::UseFile(shipped);
    platform::Log::Clear();
    // Kept so that a refused override can be shown to leave the value as it was, rather than
    // emptying it.
    const std::string before = ConfigValues::Get(c.key);
    ConfigValues::Override(c.key, c.value);
    if (c.error.empty()) {
      EXPECT_EQ(ConfigValues::Get(c.key), c.value);
      EXPECT_TRUE(platform::Log::Lines().empty());
    } else {
      EXPECT_EQ(ConfigValues::Get(c.key), before);
      EXPECT_EQ(platform::Log::Texts(), std::vector<std::string>{c.error});
    }
  }
  ConfigValues::Override("feedUrl", "http://127.0.0.1:1/feed");
  // Choosing the very same file again is enough to drop the override.
  ConfigValues::UseFile(shipped);
  EXPECT_EQ(ConfigValues::FeedUrl(), ShippedValues()["feedUrl"]);
}

TEST_F(ConfigValuesTest, TheInstalledPackagesReachTheAndroidBridge) {
  struct Case {
    const char* value;
    std::vector<std::string> packages;
  };
  // An override gives the list as one text: it is split at commas, trimmed, and stripped of empty
  // pieces, so " com.a , com.b,," becomes two names and "" becomes none.
  const std::vector<Case> cases = {
      {"com.facebook.katana", {"com.facebook.katana"}},
      {" com.a , com.b,,", {"com.a", "com.b"}},
      {"", {}},
  };
  ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each override replaces the one before it, so com.facebook.katana from the first row must not
    // turn up in the second.
    ConfigValues::Override("installedPackages", c.value);
    EXPECT_EQ(ConfigValues::InstalledPackages(), c.packages);
    std::vector<std::string> bridged;
    // Reads the same list through the bridge's count and index, which must follow the override
    // with no further call.
    for (int i = 0; i < platform::AndroidBridge::InstalledPackageCount(); ++i)
      bridged.push_back(platform::AndroidBridge::InstalledPackageName(i));
    EXPECT_EQ(bridged, c.packages);
  }
  // An index outside the list reads as an empty string on both sides. The last row left the list
  // empty, so the count used as an index below is 0.
  EXPECT_EQ(platform::AndroidBridge::InstalledPackageName(-1), "");
  EXPECT_EQ(platform::AndroidBridge::InstalledPackageName(platform::AndroidBridge::InstalledPackageCount()), "");
}

}  // namespace
