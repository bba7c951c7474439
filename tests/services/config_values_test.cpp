#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/log.h"
#include "services/config_values.h"

namespace {

namespace fs = std::filesystem;

class ConfigValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    dir_ = fs::temp_directory_path() / ("pillstorm_config_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ConfigValues::UseFile(std::nullopt);
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& text) {
    fs::path file = dir_ / "config.json";
    std::ofstream(file) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(ConfigValuesTest, TheShippedFileHoldsAUsableKeyAndStorePage) {
  ConfigValues::UseFile(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  EXPECT_TRUE(platform::Ads::IsValidAppKey(ConfigValues::AdAppKey())) << ConfigValues::AdAppKey();
  EXPECT_EQ(ConfigValues::StorePage().rfind("https://", 0), 0u) << ConfigValues::StorePage();
  EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(ConfigValuesTest, TheAssetFolderFromTheEnvironmentIsSearchedFirst) {
  Write(R"({"adAppKey": "0f0f0f0f", "storePage": "https://example.org/game"})");
  const char* before = std::getenv("PILLSTORM_ASSET_DIR");
  std::string saved = before != nullptr ? before : "";
  ::setenv("PILLSTORM_ASSET_DIR", dir_.c_str(), 1);
  ConfigValues::UseFile(std::nullopt);
  EXPECT_EQ(ConfigValues::AdAppKey(), "0f0f0f0f");
  EXPECT_EQ(ConfigValues::StorePage(), "https://example.org/game");
  if (before != nullptr) {
    ::setenv("PILLSTORM_ASSET_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("PILLSTORM_ASSET_DIR");
  }
}

TEST_F(ConfigValuesTest, ABadFileOrValueReadsEmptyWithOneLineThatNeverShowsTheKey) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    std::string key;
    std::string store;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"no file", nullptr, "", "", "config.json: cannot be read as an object of configuration values"},
      {"not json", "{adAppKey", "", "", "config.json: cannot be read as an object of configuration values"},
      {"a list", "[1, 2]", "", "", "config.json: cannot be read as an object of configuration values"},
      {"key in capitals", R"({"adAppKey": "1A2B3C4D", "storePage": "https://s"})", "", "https://s",
       "config.json: \"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key too long", R"({"adAppKey": "1a2b3c4d5", "storePage": "https://s"})", "", "https://s",
       "config.json: \"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key not hex", R"({"adAppKey": "1a2b3c4g", "storePage": "https://s"})", "", "https://s",
       "config.json: \"adAppKey\" must be 8 lowercase hexadecimal digits"},
      {"key missing", R"({"storePage": "https://s"})", "", "https://s", "config.json: \"adAppKey\" must be a text value"},
      {"store a number", R"({"adAppKey": "1a2b3c4d", "storePage": 7})", "1a2b3c4d", "",
       "config.json: \"storePage\" must be a text value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Log::Clear();
    fs::remove(dir_ / "config.json");
    ConfigValues::UseFile(c.text != nullptr ? Write(c.text) : dir_ / "config.json");
    EXPECT_EQ(ConfigValues::AdAppKey(), c.key);
    EXPECT_EQ(ConfigValues::StorePage(), c.store);
    EXPECT_EQ(platform::Log::Texts(), std::vector<std::string>{c.error});
    for (const std::string& line : platform::Log::Texts())
      for (const char* key : {"1A2B3C4D", "1a2b3c4d5", "1a2b3c4g"}) EXPECT_EQ(line.find(key), std::string::npos) << line;
  }
}

TEST_F(ConfigValuesTest, TheFileIsReadOnceUntilAnotherIsChosen) {
  fs::path file = Write(R"({"adAppKey": "aaaaaaaa", "storePage": "https://one"})");
  ConfigValues::UseFile(file);
  EXPECT_EQ(ConfigValues::AdAppKey(), "aaaaaaaa");
  Write(R"({"adAppKey": "bbbbbbbb", "storePage": "https://two"})");
  EXPECT_EQ(ConfigValues::AdAppKey(), "aaaaaaaa") << "values are kept from the first read";
  ConfigValues::UseFile(file);
  EXPECT_EQ(ConfigValues::AdAppKey(), "bbbbbbbb");
  EXPECT_EQ(ConfigValues::StorePage(), "https://two");
}

}  // namespace
