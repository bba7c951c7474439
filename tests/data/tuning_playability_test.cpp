// Tuning the game cannot be played with stops the load with the data files' one line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "data/tuning_file.h"

namespace {

using Json = nlohmann::json;

// Every call reads and parses the shipped file again, so a test may change its copy freely and the
// next one starts from the real values.
Json ShippedTuning() {
  std::ifstream in(std::string(PILLSTORM_SOURCE_DIR) + "/assets/tuning.json");
  return Json::parse(in);
}

// Each case spoils one value and expects the full error text. The texts number list items from
// one, so the point at index 3 is reported as item 4.
TEST(TuningPlayabilityTest, PlacesOutsideTheArenaAndRadiiWiderThanItAreRefused) {
  struct Case {
    const char* what;
    // Changes the parsed JSON in place; the case's other values stay as shipped, so the refusal
    // can be traced to this edit.
    std::function<void(Json&)> spoil;
    const char* message;
  } cases[] = {
      {"a spawn point far away", [](Json& j) { j["Spawn"]["points"][3] = {1e30, 0, 0}; },
       "tuning.json: section \"Spawn\": field \"points\": item 4 must lie inside the arena, x from -9 to 6.5, "
       "y from 0 to 15.5, z from -5.2 to 5.2 (got 1e+30, 0, 0)"},
      {"a spawn point past a side wall", [](Json& j) { j["Spawn"]["points"][0] = {0, 0, -6}; },
       "tuning.json: section \"Spawn\": field \"points\": item 1 must lie inside the arena, x from -9 to 6.5, "
       "y from 0 to 15.5, z from -5.2 to 5.2 (got 0, 0, -6)"},
      {"a spawn point under the floor", [](Json& j) { j["Spawn"]["points"][1] = {0, -3, 0}; },
       "tuning.json: section \"Spawn\": field \"points\": item 2 must lie inside the arena, x from -9 to 6.5, "
       "y from 0 to 15.5, z from -5.2 to 5.2 (got 0, -3, 0)"},
      {"a pickup anchor far away", [](Json& j) { j["PowerManager"]["powerPostion"] = {{0, 0, 0}, {0, 0, 1e9}}; },
       "tuning.json: section \"PowerManager\": field \"powerPostion\": item 2 must lie inside the arena, x from -9 "
       "to 6.5, y from 0 to 15.5, z from -5.2 to 5.2 (got 0, 0, 1e+09)"},
      {"a spawn spread wider than the arena", [](Json& j) { j["GenerateVirus"]["radius"] = 3e38; },
       "tuning.json: section \"GenerateVirus\": field \"radius\": must be at most 5.2, half the arena's width "
       "(got 3e+38)"},
      {"a pickup spread wider than the arena", [](Json& j) { j["PowerManager"]["radius"] = 40; },
       "tuning.json: section \"PowerManager\": field \"radius\": must be at most 5.2, half the arena's width (got 40)"},
      {"a virus wider than the arena", [](Json& j) { j["Spawn"]["bigVirusRadius"] = 6; },
       "tuning.json: section \"Spawn\": field \"bigVirusRadius\": must be at most 5.2, half the arena's width (got 6)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Read anew for each case, since a value spoiled by the case before would otherwise still be
    // in it.
    Json tuning = ShippedTuning();
    c.spoil(tuning);
    try {
      Tuning::Parse(tuning.dump(), "tuning.json");
      // Reached only if nothing was thrown. The failure is recorded without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataFileError& e) {
      // Comparing the whole text pins the section, field, limits and the way the refused number is
      // printed, such as 1e30 as 1e+30.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(TuningPlayabilityTest, PlacesOnTheArenaAndRadiiThatFitAreKept) {
  Json tuning = ShippedTuning();
  // Two opposite corners of the box named in the messages above, so all six limits are shown to be
  // allowed values themselves.
  tuning["Spawn"]["points"] = {{-9, 0, -5.2}, {6.5, 15.5, 5.2}};
  tuning["GenerateVirus"]["radius"] = 5.2;
  tuning["PowerManager"]["radius"] = 0;
  EXPECT_NO_THROW(Tuning::Parse(tuning.dump(), "tuning.json"));
}

}  // namespace
