// Bad data files, seen from outside: the real program must stop at once with exit status 1 and
// one line on stderr naming the file and the field, before it touches the data directory.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/program_run.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using fixtures::EnvironmentWith;
using fixtures::Lines;
using fixtures::Outcome;
using fixtures::RunProgram;

// A folder of its own holding the program under another name, so that the folders it searches
// for data (beside itself, one up) are empty; only PILLSTORM_ASSET_DIR can supply a file.
class IsolatedProgram : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(testing::TempDir()) / ("pillstorm-baddata-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "assets-under-test");
    program_ = root_ / "bin" / "pillstorm";
    std::error_code linkError;
    fs::create_hard_link(PILLSTORM_BINARY, program_, linkError);
    if (linkError) fs::copy_file(PILLSTORM_BINARY, program_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Assets() const { return root_ / "assets-under-test"; }
  fs::path DataDir() const { return root_ / "data"; }

  Outcome RunHeadless() const {
    fs::remove_all(DataDir());
    const std::vector<std::string> env = EnvironmentWith({
        "PILLSTORM_ASSET_DIR=" + Assets().string(),
        "PILLSTORM_DATA_DIR=" + DataDir().string(),
        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
        "SDL_VIDEODRIVER=offscreen",
        "SDL_AUDIODRIVER=dummy",
    });
    return RunProgram(program_, {"--headless", "--frames", "1"}, env, root_);
  }

  fs::path root_;
  fs::path program_;
};

Json Shipped(const char* fileName) {
  std::ifstream in(fs::path(PILLSTORM_SOURCE_DIR) / "assets" / fileName);
  return Json::parse(in);
}

Json ShippedLevels() { return Shipped("levels.json"); }

// The text of the data file a case needs; nothing at all for a missing file.
using FileText = std::function<std::optional<std::string>()>;

FileText Spoilt(const char* fileName, std::function<void(Json&)> spoil) {
  return [fileName, spoil] {
    Json values = Shipped(fileName);
    spoil(values);
    return std::optional<std::string>(values.dump(2));
  };
}

FileText SpoiltLevels(std::function<void(Json&)> spoil) { return Spoilt("levels.json", std::move(spoil)); }
FileText SpoiltConfig(std::function<void(Json&)> spoil) { return Spoilt("config.json", std::move(spoil)); }
FileText SpoiltTuning(std::function<void(Json&)> spoil) { return Spoilt("tuning.json", std::move(spoil)); }

FileText Verbatim(const char* text) {
  return [text] { return std::optional<std::string>(text); };
}

FileText Missing() {
  return [] { return std::optional<std::string>(); };
}

void Place(const fs::path& file, const FileText& text) {
  fs::remove(file);
  if (auto content = text()) std::ofstream(file, std::ios::binary) << *content;
}

TEST_F(IsolatedProgram, ABadLevelFileStopsTheGameWithStatusOneAndOneLine) {
  struct Case {
    const char* what;
    FileText text;
    std::vector<std::string> named;  // what the one line must name, besides the program
    bool namesPath;                  // the full path of the file, when there is one
  };
  const std::vector<Case> cases = {
      {"missing", Missing(), {"levels.json", "not found"}, false},
      {"empty", Verbatim(""), {"not valid JSON"}, true},
      {"not json", Verbatim("[{\"totalPointsAchieve\": 250,"), {"not valid JSON"}, true},
      {"wrong type", SpoiltLevels([](Json& j) { j[1]["fireRatePlayer"] = "fast"; }),
       {"level 2", "\"fireRatePlayer\"", "must be a number"}, true},
      {"missing field", SpoiltLevels([](Json& j) { j[0].erase("virus"); }), {"level 1", "\"virus\"", "missing"}, true},
      {"impossible value", SpoiltLevels([](Json& j) { j[0]["oneBigSkyDamage"] = 0; }),
       {"level 1", "\"oneBigSkyDamage\"", "at least 1"}, true},
      // Once let through, the spawner tried to hold a slot for each and the game aborted.
      {"more viruses than can be played", SpoiltLevels([](Json& j) { j[0]["generateConcurrentEnemies"] = 2147483647; }),
       {"level 1", "\"generateConcurrentEnemies\"", "at most 100"}, true},
      // The one line must stay one line whatever the names in the file hold.
      {"line break in a field name", SpoiltLevels([](Json& j) { j[0]["fireRate\nPlayer"] = 1; }),
       {"level 1", "\"fireRate\\nPlayer\"", "is not a level field"}, true},
      // Valid JSON that no double can hold; the parser throws something other than a syntax error.
      {"number beyond any double",
       [] {
         std::string text = ShippedLevels().dump();
         const std::string field = "\"totalPointsAchieve\":";
         text.insert(text.find(field) + field.size(), "1e999,\"x\":");
         return std::optional<std::string>(text);
       },
       {"number too large"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = Assets() / "levels.json";
    Place(file, c.text);

    const Outcome outcome = RunHeadless();
    EXPECT_EQ(outcome.status, 1);
    const std::vector<std::string> lines = Lines(outcome.stderrText);
    ASSERT_EQ(lines.size(), 1u) << outcome.stderrText;
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("pillstorm: ", 0), 0u) << line;
    if (c.namesPath) {
      EXPECT_NE(line.find(file.string() + ": "), std::string::npos) << line;
    }
    for (const std::string& part : c.named) EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_FALSE(fs::exists(DataDir())) << "the game went on to prepare its data directory";
  }
}

// The tuning file is read after the level table, so the shipped table goes in beside it.
TEST_F(IsolatedProgram, ABadTuningFileStopsTheGameWithStatusOneAndOneLine) {
  struct Case {
    const char* what;
    FileText text;
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"missing", Missing(), {"tuning.json", "not found"}},
      {"not json", Verbatim("{\"Player\": {\"force\": 800,"), {"tuning.json: ", "not valid JSON"}},
      {"unknown field", SpoiltTuning([](Json& j) { j["Enemy"]["lfie"] = 100; }),
       {"tuning.json: ", "section \"Enemy\"", "field \"lfie\"", "is not a field of Enemy"}},
      {"impossible value", SpoiltTuning([](Json& j) { j["Spawn"]["points"] = {{-6.5, 0, 0}}; }),
       {"tuning.json: ", "section \"Spawn\"", "field \"points\"", "at least 2"}},
  };
  fs::copy_file(fs::path(PILLSTORM_SOURCE_DIR) / "assets" / "levels.json", Assets() / "levels.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(Assets() / "tuning.json", c.text);

    const Outcome outcome = RunHeadless();
    EXPECT_EQ(outcome.status, 1);
    const std::vector<std::string> lines = Lines(outcome.stderrText);
    ASSERT_EQ(lines.size(), 1u) << outcome.stderrText;
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("pillstorm: ", 0), 0u) << line;
    for (const std::string& part : c.named) EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_FALSE(fs::exists(DataDir())) << "the game went on to prepare its data directory";
  }
}

// The configuration only holds outside addresses and identifiers: a bad one costs a link or a
// service, so the game runs on, but the player's log still gets one line naming file and field.
TEST_F(IsolatedProgram, ABadConfigurationFileIsOneLogLineAndTheGameRunsOn) {
  struct Case {
    const char* what;
    FileText text;
    std::vector<std::string> named;
  };
  const std::vector<Case> cases = {
      {"missing", Missing(), {"config.json", "not found"}},
      {"empty", Verbatim(""), {"cannot be read"}},
      {"not json", Verbatim("{\"adAppKey\": "), {"cannot be read"}},
      {"wrong type", SpoiltConfig([](Json& j) { j["storePage"] = 42; }), {"\"storePage\"", "text value"}},
      {"missing field", SpoiltConfig([](Json& j) { j.erase("feedUrl"); }), {"\"feedUrl\""}},
      {"impossible value", SpoiltConfig([](Json& j) { j["facebookPageId"] = "page-1"; }),
       {"\"facebookPageId\"", "digits only"}},
  };
  for (const char* fileName : {"levels.json", "tuning.json"})
    fs::copy_file(fs::path(PILLSTORM_SOURCE_DIR) / "assets" / fileName, Assets() / fileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(Assets() / "config.json", c.text);

    const Outcome outcome = RunHeadless();
    EXPECT_EQ(outcome.status, 0) << outcome.stderrText;
    std::vector<std::string> about;
    for (const std::string& line : Lines(outcome.stdoutText + outcome.stderrText))
      if (line.find("config.json") != std::string::npos) about.push_back(line);
    ASSERT_EQ(about.size(), 1u) << outcome.stdoutText << outcome.stderrText;
    for (const std::string& part : c.named) EXPECT_NE(about[0].find(part), std::string::npos) << part << " in " << about[0];
  }
}

TEST_F(IsolatedProgram, TheShippedDataFilesRunInTheSameSetting) {
  const char* const fileNames[] = {"levels.json", "tuning.json", "config.json"};
  for (const char* fileName : fileNames)
    fs::copy_file(fs::path(PILLSTORM_SOURCE_DIR) / "assets" / fileName, Assets() / fileName);
  const Outcome outcome = RunHeadless();
  EXPECT_EQ(outcome.status, 0) << outcome.stderrText;
  for (const char* fileName : fileNames) {
    EXPECT_EQ((outcome.stdoutText + outcome.stderrText).find(fileName), std::string::npos)
        << outcome.stdoutText << outcome.stderrText;
  }
  EXPECT_TRUE(fs::exists(DataDir()));
}

}  // namespace
