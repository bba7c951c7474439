/*
 * Checks that the level table loads with usable values, accepts its largest allowed counts and
 * turns bad data into a one-line error. The bad cases start from the real table and spoil one
 * thing in it, so the error can be traced to that change. The edited table is turned back into
 * text and goes through the same parser as a file would, with the file name passed in for the
 * messages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "data/level_table_file.h"

namespace {

using Json = nlohmann::json;

// Reads the file anew on each call, so a caller can change its copy without touching another case.
Json ShippedLevels() {
  std::ifstream in(std::string(PILLSTORM_SOURCE_DIR) + "/assets/levels.json");
  return Json::parse(in);
}

TEST(LevelTableFileTest, TheShippedTableLoadsWithUsableValues) {
  auto levels = LevelTableFile::Load(std::string(PILLSTORM_SOURCE_DIR) + "/assets/levels.json");
  // Stops the test here if the table is too short, before levels[0] is read below.
  ASSERT_GE(levels.size(), 3u);
  for (const auto& level : levels) {
    EXPECT_GE(level.data.totalPointsAchieve, 1);
    EXPECT_GT(level.data.fireRatePlayer, 0);
    EXPECT_FALSE(level.virusNames.empty());
  }
  // Compared with the raw JSON instead of fixed numbers, so rebalancing the levels does not break
  // the test.
  EXPECT_EQ(levels[0].data.totalPointsAchieve, ShippedLevels()[0]["totalPointsAchieve"].get<int>());
  EXPECT_FLOAT_EQ(levels[0].data.oneBigSilverSpeed, ShippedLevels()[0]["oneBigSilverSpeed"].get<float>());
}

TEST(LevelTableFileTest, TheLargestPlayableCountsLoad) {
  Json levels = ShippedLevels();
  levels[0]["generateConcurrentEnemies"] = 100;
  // 1 << 24 is 16777216, the end of the range in which a float holds each whole number. One more,
  // 16777217, rounds back to 16777216, and the table below expects it to be refused.
  levels[0]["totalPointsAchieve"] = 1 << 24;
  const auto loaded = LevelTableFile::Parse(levels.dump(), "levels.json");
  EXPECT_EQ(loaded[0].data.generateConcurrentEnemies, 100);
  EXPECT_EQ(loaded[0].data.totalPointsAchieve, 1 << 24);
}

// Each case names the change, applies it and gives a piece of the message to look for. Levels are
// counted from 1 in messages, so a change to j[1] is reported as "level 2". `spoil` takes the
// document by reference because some cases replace the whole of it.
TEST(LevelTableFileTest, BadDataStopsWithOneLineNamingFileLevelAndField) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* message;
  } cases[] = {
      {"missing field", [](Json& j) { j[1].erase("fireRatePlayer"); }, "levels.json: level 2: field \"fireRatePlayer\": missing"},
      {"text for a number", [](Json& j) { j[0]["totalPointsAchieve"] = "1000"; },
       "levels.json: level 1: field \"totalPointsAchieve\": must be a whole number"},
      {"fraction for a count", [](Json& j) { j[0]["bombPowerHowManyTimes"] = 1.5; },
       "field \"bombPowerHowManyTimes\": must be a whole number"},
      {"negative count", [](Json& j) { j[0]["rocketPowerHowManyTimes"] = -1; },
       "field \"rocketPowerHowManyTimes\": must be 0 or more (got -1)"},
      {"damage below one", [](Json& j) { j[2]["twoBigSkyDamage"] = 0.5; },
       "levels.json: level 3: field \"twoBigSkyDamage\": must be at least 1 (got 0.5)"},
      {"target of zero", [](Json& j) { j[0]["totalPointsAchieve"] = 0; }, "field \"totalPointsAchieve\": must be at least 1 (got 0)"},
      {"no concurrent viruses", [](Json& j) { j[0]["generateConcurrentEnemies"] = 0; },
       "field \"generateConcurrentEnemies\": must be at least 1"},
      {"more concurrent viruses than an arena holds", [](Json& j) { j[3]["generateConcurrentEnemies"] = 2147483647; },
       "levels.json: level 4: field \"generateConcurrentEnemies\": must be at most 100 (got 2147483647)"},
      {"a target the float score cannot reach", [](Json& j) { j[0]["totalPointsAchieve"] = (1 << 24) + 1; },
       "field \"totalPointsAchieve\": must be at most 16777216 (got 16777217)"},
      {"zero fire rate", [](Json& j) { j[0]["fireRatePlayer"] = 0; }, "field \"fireRatePlayer\": must be above 0 (got 0)"},
      {"huge number", [](Json& j) { j[0]["oneBigSkySpeed"] = 1e300; }, "field \"oneBigSkySpeed\": is out of range"},
      {"int overflow", [](Json& j) { j[0]["oneBigSkyPoint"] = 5000000000LL; }, "field \"oneBigSkyPoint\": is out of range"},
      {"unknown virus", [](Json& j) { j[0]["virus"] = {"oneBigSilver", "threeHugeGold"}; },
       "field \"virus\": unknown virus kind \"threeHugeGold\""},
      {"empty virus list", [](Json& j) { j[0]["virus"] = Json::array(); }, "field \"virus\": must name at least one virus kind"},
      {"virus not a list", [](Json& j) { j[0]["virus"] = "oneBigSilver"; }, "field \"virus\": must be a list of virus kinds"},
      {"misspelt field", [](Json& j) { j[0]["fireRatePlayr"] = 1; }, "field \"fireRatePlayr\": is not a level field"},
      {"record not an object", [](Json& j) { j[0] = 7; }, "levels.json: level 1: must be an object of level fields"},
      {"not a list", [](Json& j) { j = Json::object(); }, "levels.json: must be a list of level records"},
      {"no levels", [](Json& j) { j = Json::array(); }, "levels.json: holds no levels"},
  };
  for (const auto& c : cases) {
    // A fresh table for each case keeps one change from hiding the next. One case edits j[3], so
    // the table needs at least four levels for its message to be the right one.
    Json levels = ShippedLevels();
    c.spoil(levels);
    try {
      LevelTableFile::Parse(levels.dump(), "levels.json");
      // Reached only when Parse did not throw. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const DataFileError& error) {
      std::string line = error.what();
      // Looks for the message anywhere in the text, since many cases leave out the file and level
      // in front of it.
      EXPECT_NE(line.find(c.message), std::string::npos) << c.what << ": " << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
    }
  }
}

TEST(LevelTableFileTest, AFileThatIsNotJsonOrNotThereIsNamed) {
  // The inner catch checks the text and then throws the error on, so that EXPECT_THROW can still
  // check its type. Without the rethrow the outer check would see no exception.
  EXPECT_THROW(
      {
        try {
          // Nothing is opened here: the first argument is the content, empty in this case, and the
          // name serves the message.
          LevelTableFile::Parse("", "levels.json");
        } catch (const DataFileError& e) {
          EXPECT_STREQ(e.what(), "levels.json: not valid JSON at byte 1");
          throw;
        }
      },
      DataFileError);
  // The comma before the closing bracket makes this invalid JSON, although it begins well.
  EXPECT_THROW(LevelTableFile::Parse("[{\"a\": 1,]", "levels.json"), DataFileError);
  try {
    // Load must report an unreadable file itself, with the path as given, rather than pass on
    // empty text to be called invalid JSON.
    LevelTableFile::Load("/nonexistent/levels.json");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const DataFileError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/levels.json: cannot be read");
  }
}

}  // namespace
