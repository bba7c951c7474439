/*
 * Checks the path from tuning JSON to game fields. Text is parsed and validated as a whole, then
 * Apply copies one section's values into variables bound by name and pointer. Bad file data
 * surfaces as a DataFileError with an exact one-line message, while a wrong request from game code
 * surfaces as a std::logic_error. The cases start from the shipped file or from small inline JSON,
 * so a change to the asset's sections or fields can affect the tests that spoil it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/tuning_file.h"

namespace {

using Json = nlohmann::json;
using platform::Color;
using platform::Vector3;

// Reads the file anew on each call, so a caller may alter the returned JSON without affecting the
// next case. It is parsed with the JSON library directly, which gives the load test expected
// values that do not pass through Tuning.
Json ShippedTuning() {
  std::ifstream in(std::string(PILLSTORM_SOURCE_DIR) + "/assets/tuning.json");
  return Json::parse(in);
}

TEST(TuningFileTest, TheShippedFileLoadsAndFeedsTheFieldsItNames) {
  const Tuning tuning = Tuning::Load(std::string(PILLSTORM_SOURCE_DIR) + "/assets/tuning.json");
  const Json shipped = ShippedTuning();
  // Zero cannot be mistaken for a loaded value, because the file rules demand a force above 0.
  float force = 0;
  std::vector<Vector3> points;
  tuning.Apply("Player", {{"force", &force}});
  tuning.Apply("Spawn", {{"points", &points}});
  EXPECT_FLOAT_EQ(force, shipped["Player"]["force"].get<float>());
  // Stops the test on a mismatch, since the next line indexes the second point.
  ASSERT_EQ(points.size(), shipped["Spawn"]["points"].size());
  // Array position 2 must land in z, which pins the [x, y, z] order; a swapped axis would show
  // here.
  EXPECT_FLOAT_EQ(points[1].z, shipped["Spawn"]["points"][1][2].get<float>());
}

TEST(TuningFileTest, BadDataStopsWithOneLineNamingFileSectionAndField) {
  // Pairs one edit of a valid file with the full message it must cause. Because the rest of the
  // file stays valid, the message can only come from that edit. The numeric limits follow the
  // target type: 5000000000 exceeds the int32_t maximum of 2147483647, and 1e300 fits a double but
  // not a float, whose maximum is about 3.4e38.
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* message;
  } cases[] = {
      {"not an object", [](Json& j) { j = Json::array(); }, "tuning.json: must be an object of tuning sections"},
      {"unknown section", [](Json& j) { j["Plyer"] = Json::object(); },
       "tuning.json: section \"Plyer\": is not a tuning section"},
      {"section not an object", [](Json& j) { j["Tablet"] = 5; },
       "tuning.json: section \"Tablet\": must be an object of fields"},
      {"misspelt field", [](Json& j) { j["Player"]["forse"] = 800; },
       "tuning.json: section \"Player\": field \"forse\": is not a field of Player"},
      {"text for a number", [](Json& j) { j["Player"]["force"] = "strong"; },
       "tuning.json: section \"Player\": field \"force\": must be a number"},
      {"negative force", [](Json& j) { j["Player"]["force"] = -800; },
       "tuning.json: section \"Player\": field \"force\": must be above 0 (got -800)"},
      {"zero virus radius", [](Json& j) { j["Spawn"]["smallVirusRadius"] = 0; },
       "tuning.json: section \"Spawn\": field \"smallVirusRadius\": must be above 0 (got 0)"},
      {"one spawn point", [](Json& j) { j["Spawn"]["points"] = {{0, 0, -5}}; },
       "tuning.json: section \"Spawn\": field \"points\": must hold at least 2 (got 1)"},
      {"spawn point not a vector", [](Json& j) { j["Spawn"]["points"][2] = "north"; },
       "tuning.json: section \"Spawn\": field \"points\": must be a vector [x, y, z]"},
      {"vector of two numbers", [](Json& j) { j["Camera"]["offset"] = {5.5, 9.5}; },
       "tuning.json: section \"Camera\": field \"offset\": must be a vector [x, y, z]"},
      {"colour part above one", [](Json& j) { j["Camera"]["backgroundColor"] = {1.2, 0, 0, 1}; },
       "tuning.json: section \"Camera\": field \"backgroundColor\": colour parts must be from 0 to 1"},
      {"no tablet colours", [](Json& j) { j["Player"]["bulletColor"] = Json::array(); },
       "tuning.json: section \"Player\": field \"bulletColor\": must hold at least 1 (got 0)"},
      {"straight-angle view", [](Json& j) { j["Camera"]["fieldOfView"] = 180; },
       "tuning.json: section \"Camera\": field \"fieldOfView\": must be above 0 and below 180 (got 180)"},
      {"fraction for a run length", [](Json& j) { j["PowerManager"]["shieldPowerTimer"] = 2.5; },
       "tuning.json: section \"PowerManager\": field \"shieldPowerTimer\": must be a whole number"},
      {"run of no seconds", [](Json& j) { j["PowerManager"]["bombPowerTimer"] = 0; },
       "tuning.json: section \"PowerManager\": field \"bombPowerTimer\": must be at least 1 (got 0)"},
      {"int overflow", [](Json& j) { j["PowerManager"]["powerCollectTime"] = 5000000000LL; },
       "tuning.json: section \"PowerManager\": field \"powerCollectTime\": is out of range"},
      {"beyond a float", [](Json& j) { j["Enemy"]["life"] = 1e300; },
       "tuning.json: section \"Enemy\": field \"life\": is out of range"},
      {"negative knock-back", [](Json& j) { j["Enemy"]["enemyReverseSpeed"] = -1; },
       "tuning.json: section \"Enemy\": field \"enemyReverseSpeed\": must be 0 or more (got -1)"},
      // The one line must stay one line whatever the names in the file hold.
      {"line break in a field name", [](Json& j) { j["Tablet"]["destroy\nTime"] = 5; },
       "tuning.json: section \"Tablet\": field \"destroy\\nTime\": is not a field of Tablet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one case's damage from deciding the message of the next.
    Json tuning = ShippedTuning();
    c.spoil(tuning);
    try {
      // Dumping back to text sends the edit through the real parser. For the line-break case, dump
      // writes the break as an escape, parsing restores a real newline in the name, and the error
      // message has to escape it again to stay on one line.
      Tuning::Parse(tuning.dump(), "tuning.json");
      // Reached only when Parse returns normally; it records a failure without ending the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(TuningFileTest, TextThatCannotBeReadNamesTheFile) {
  // Byte positions count from 1. Empty text fails at byte 1; in the second text the comma is byte
  // 25, and the brace after it, byte 26, is where a member name was due. The third text is
  // well-formed JSON, but 1e999 overflows a double, hence a message without a position.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "tuning.json: not valid JSON at byte 1"},
      {"{\"Player\": {\"force\": 800,}", "tuning.json: not valid JSON at byte 26"},
      {"{\"Enemy\": {\"life\": 1e999}}", "tuning.json: holds a number too large to read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Tuning::Parse(c.text, "tuning.json");
      ADD_FAILURE() << "accepted";
    } catch (const DataFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    // Here the message carries the path given to Load, whereas Parse reports whatever name its
    // caller passes.
    Tuning::Load("/nonexistent/tuning.json");
    ADD_FAILURE() << "read a missing file";
  } catch (const DataFileError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/tuning.json: cannot be read");
  }
}

// A behaviour's fields with their builder's defaults, one of each kind the file can hold.
struct Fields {
  float force = 800;
  float rotationSpeed = 100;
  // One default element against two in the test's JSON lets the result tell replacing a list from
  // appending to it.
  std::vector<Color> bulletColor{{1, 0, 0, 1}};
  int32_t bombPowerTimer = 5;
  int32_t shieldPowerTimer = 10;
  std::vector<Vector3> powerPostion{{1, 0, 1}};
  Vector3 offset{5.5f, 9.5f, 0};
  Color backgroundColor{0, 0, 0, 1};
};

TEST(TuningFileTest, ApplyWritesTheFieldsTheFileHoldsAndLeavesTheOthers) {
  // A file may leave out sections and fields: this text parses although it holds just part of what
  // the shipped file does.
  const Tuning tuning = Tuning::Parse(R"({
    "Player": {"force": 400, "bulletColor": [[0, 0.5, 1, 1], [1, 1, 0, 0.5]]},
    "PowerManager": {"shieldPowerTimer": 3, "powerPostion": [[-2, 0, 1], [2, 0, -1]]},
    "Camera": {"offset": [0, 12, -3]}
  })",
                                      "tuning.json");
  Fields f;
  // Binds rotationSpeed although the JSON lacks it; Apply must accept a known field with no value
  // and skip the write.
  tuning.Apply("Player", {{"force", &f.force}, {"rotationSpeed", &f.rotationSpeed}, {"bulletColor", &f.bulletColor}});
  tuning.Apply("PowerManager", {{"bombPowerTimer", &f.bombPowerTimer},
                                {"shieldPowerTimer", &f.shieldPowerTimer},
                                {"powerPostion", &f.powerPostion}});
  tuning.Apply("Camera", {{"offset", &f.offset}, {"backgroundColor", &f.backgroundColor}});

  EXPECT_FLOAT_EQ(f.force, 400);
  EXPECT_FLOAT_EQ(f.rotationSpeed, 100) << "absent from the file: keeps its default";
  // Exactly two colours remain, so the default red was replaced together with its list, not kept
  // in front.
  EXPECT_EQ(f.bulletColor, (std::vector<Color>{{0, 0.5f, 1, 1}, {1, 1, 0, 0.5f}}));
  EXPECT_EQ(f.bombPowerTimer, 5);
  EXPECT_EQ(f.shieldPowerTimer, 3);
  EXPECT_EQ(f.powerPostion, (std::vector<Vector3>{{-2, 0, 1}, {2, 0, -1}}));
  EXPECT_EQ(f.offset, Vector3(0, 12, -3));
  EXPECT_EQ(f.backgroundColor, (Color{0, 0, 0, 1}));

  // A section the file leaves out entirely changes nothing.
  float destroyTime = 5;
  tuning.Apply("Tablet", {{"destroyTime", &destroyTime}});
  EXPECT_FLOAT_EQ(destroyTime, 5);
}

// A builder asking for a field no file could set is a fault in the game, not in the file.
TEST(TuningFileTest, ApplyRefusesFieldsTheGameDoesNotKnow) {
  // Holds just one field, so the PowerManager case below must be refused from the known field
  // types, not from anything found in this file.
  const Tuning tuning = Tuning::Parse(R"({"Player": {"force": 400}})", "tuning.json");
  float number = 0;
  int32_t whole = 0;
  struct Case {
    const char* what;
    // Wrapping each call delays it until EXPECT_THROW runs it; called while the table is being
    // built, the first throw would end the test.
    std::function<void()> apply;
  } cases[] = {
      {"unknown section", [&] { tuning.Apply("Plyer", {{"force", &number}}); }},
      {"unknown field", [&] { tuning.Apply("Player", {{"forse", &number}}); }},
      {"whole number for a number", [&] { tuning.Apply("Player", {{"force", &whole}}); }},
      {"number for a whole number", [&] { tuning.Apply("PowerManager", {{"bombPowerTimer", &number}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.apply(), std::logic_error);
  }
  // The refused calls must also leave their targets alone: a partial write before the throw would
  // change this zero.
  EXPECT_FLOAT_EQ(number, 0);
}

}  // namespace
