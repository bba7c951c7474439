/*
 * Turns the level table's JSON text into level records, refusing the whole table at the first bad
 * value. Two tables pair each JSON key with a pointer to the member it fills and the rule its
 * value must meet. Parse walks the list and hands each entry to ReadRecord, which lets a
 * RecordReader fetch, check and narrow the values, then read the virus names and look for unknown
 * keys. Errors leave as DataFileError, with the place in the file put together on the way down.
 */
#include "data/level_table_file.h"

#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/power_records.h"

namespace {

using Json = nlohmann::json;

// What a value must be for the game to use it.
enum class Rule { Count, AtLeastOne, Positive, Any };

// One whole-number field: its JSON key, the member it fills, and its limits. `most` is inclusive
// and defaults to the largest int32_t, which the range check in Int enforces already.
struct IntField {
  const char* name;
  int32_t Level_Data::*member;
  Rule rule;
  int32_t most = std::numeric_limits<int32_t>::max();
};

// More viruses alive at once than any arena can show or a phone can chase every frame; the
// spawner would also try to hold a slot number for each.
constexpr int32_t kMostConcurrentEnemies = 100;
// The score is a float: past 2^24 small points stop adding up, and the target is never reached.
constexpr int32_t kMostTargetPoints = 1 << 24;

struct FloatField {
  const char* name;
  float Level_Data::*member;
  Rule rule;
};

// The member's own name becomes the JSON key through #field, so key and member cannot drift apart.
// The macros are undefined after the tables.
#define INT_FIELD(field, rule) IntField{#field, &Level_Data::field, Rule::rule}
#define INT_FIELD_UP_TO(field, rule, most) IntField{#field, &Level_Data::field, Rule::rule, most}
#define FLOAT_FIELD(field, rule) FloatField{#field, &Level_Data::field, Rule::rule}

// The powers' counts first, from their rows, then the level's own whole numbers.
const std::vector<IntField>& IntFields() {
  static const std::vector<IntField> fields = [] {
    std::vector<IntField> all;
    // A power's key and member come from its row in kPowerRecords, so a new row there is read here
    // without another entry.
    for (const PowerRecord& power : kPowerRecords) all.push_back({power.countField, power.count, Rule::Count});
    all.insert(all.end(), {INT_FIELD(enemySpeedFastHowManyTimes, Count),
                           INT_FIELD_UP_TO(totalPointsAchieve, AtLeastOne, kMostTargetPoints),
                           INT_FIELD_UP_TO(generateConcurrentEnemies, AtLeastOne, kMostConcurrentEnemies),
                           INT_FIELD(oneBigSilverPoint, Count), INT_FIELD(oneSmallSilverPoint, Count),
                           INT_FIELD(oneBigSkyPoint, Count), INT_FIELD(oneSmallSkyPoint, Count),
                           INT_FIELD(twoBigGreenPoint, Count), INT_FIELD(twoSmallGreenPoint, Count),
                           INT_FIELD(twoBigPinkPoint, Count), INT_FIELD(twoSmallPinkPoint, Count),
                           INT_FIELD(twoBigSkyPoint, Count), INT_FIELD(twoSmallSkyPoint, Count)});
    return all;
  }();
  return fields;
}

// Speeds, rates and times must be above 0 and damages at least 1; the two Any entries accept zero
// and negative numbers as well.
const FloatField kFloatFields[] = {
    FLOAT_FIELD(fireRatePlayer, Positive),      FLOAT_FIELD(enemiesSpeedyYellow, Any),
    FLOAT_FIELD(enemiesSpeedyRed, Any),         FLOAT_FIELD(oneBigSilverSpeed, Positive),
    FLOAT_FIELD(oneSmallSilverSpeed, Positive), FLOAT_FIELD(oneBigSilverDamage, AtLeastOne),
    FLOAT_FIELD(oneBigSkySpeed, Positive),      FLOAT_FIELD(oneSmallSkySpeed, Positive),
    FLOAT_FIELD(oneBigSkyDamage, AtLeastOne),   FLOAT_FIELD(twoBigGreenSpeed, Positive),
    FLOAT_FIELD(twoSmallGreenSpeed, Positive),  FLOAT_FIELD(twoBigGreenDamage, AtLeastOne),
    FLOAT_FIELD(twoBigPinkSpeed, Positive),     FLOAT_FIELD(twoSmallPinkSpeed, Positive),
    FLOAT_FIELD(twoBigPinkDamage, AtLeastOne),  FLOAT_FIELD(twoBigSkySpeed, Positive),
    FLOAT_FIELD(twoSmallSkySpeed, Positive),    FLOAT_FIELD(twoBigSkyDamage, AtLeastOne),
    FLOAT_FIELD(enemiesGenerateTime, Positive),
};

#undef INT_FIELD
#undef INT_FIELD_UP_TO
#undef FLOAT_FIELD

constexpr const char* kVirusField = "virus";

// Reads the fields of one record. It keeps a reference to the JSON, so the parsed document must
// outlive it; Parse holds that document until the last record is read.
class RecordReader {
 public:
  RecordReader(const Json& record, std::string where) : record_(record), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw DataFileError(where_ + ": field " + DataFile::Quoted(field) + ": " + problem);
  }

  // Fails on an absent key, so no field falls back to its default of 0. A key that holds null is
  // found here and then refused by the caller's type check.
  const Json& Field(const char* name) const {
    auto found = record_.find(name);
    if (found == record_.end()) Fail(name, "missing");
    return *found;
  }

  // Takes a double so that whole and fractional values share one set of rules; Rule::Any passes
  // straight through.
  void Check(const char* name, double value, Rule rule) const {
    std::ostringstream got;
    got << " (got " << value << ")";
    if (rule == Rule::Count && value < 0) Fail(name, "must be 0 or more" + got.str());
    if (rule == Rule::AtLeastOne && value < 1) Fail(name, "must be at least 1" + got.str());
    if (rule == Rule::Positive && !(value > 0)) Fail(name, "must be above 0" + got.str());
  }

  int32_t Int(const IntField& field) const {
    const Json& value = Field(field.name);
    // 5.0 is refused too, since the JSON library keeps it as a floating-point number.
    if (!value.is_number_integer()) Fail(field.name, "must be a whole number");
    // Read at 64 bits so that 3000000000 is reported as out of range instead of wrapping when
    // narrowed.
    auto wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
      Fail(field.name, "is out of range");
    Check(field.name, static_cast<double>(wide), field.rule);
    // With a limit of 100, 100 passes and 101 fails with "must be at most 100 (got 101)".
    if (wide > field.most) Fail(field.name, "must be at most " + std::to_string(field.most) + " (got " + std::to_string(wide) + ")");
    return static_cast<int32_t>(wide);
  }

  float Float(const FloatField& field) const {
    const Json& value = Field(field.name);
    if (!value.is_number()) Fail(field.name, "must be a number");
    double wide = value.get<double>();
    // 1e39 is finite as a double but beyond the largest float, so it must be stopped before the
    // cast below.
    if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max())
      Fail(field.name, "is out of range");
    Check(field.name, wide, field.rule);
    return static_cast<float>(wide);
  }

  // Returns the names in file order and keeps duplicates. A name must match a kind exactly,
  // capitals included.
  std::vector<std::string> VirusNames() const {
    const Json& list = Field(kVirusField);
    if (!list.is_array()) Fail(kVirusField, "must be a list of virus kinds");
    if (list.empty()) Fail(kVirusField, "must name at least one virus kind");
    const auto& kinds = LevelTableFile::VirusKinds();
    std::vector<std::string> names;
    for (const Json& entry : list) {
      if (!entry.is_string()) Fail(kVirusField, "must be a list of virus kinds");
      auto name = entry.get<std::string>();
      if (std::find(kinds.begin(), kinds.end(), name) == kinds.end()) Fail(kVirusField, "unknown virus kind " + DataFile::Quoted(name));
      names.push_back(std::move(name));
    }
    return names;
  }

  // Catches surplus keys. A misspelt key is normally reported earlier as a missing field, because
  // ReadRecord reads the known fields first.
  void RejectUnknownFields() const {
    std::set<std::string> known{kVirusField};
    for (const auto& f : IntFields()) known.insert(f.name);
    for (const auto& f : kFloatFields) known.insert(f.name);
    for (const auto& [key, value] : record_.items())
      if (!known.count(key)) Fail(key, "is not a level field");
  }

 private:
  const Json& record_;
  std::string where_;
};

LevelRecord ReadRecord(const Json& record, const std::string& where) {
  if (!record.is_object()) throw DataFileError(where + ": must be an object of level fields");
  RecordReader reader(record, where);
  LevelRecord level;
  // The dot binds tighter than .*, so this picks field.member first and then writes that member of
  // level.data.
  for (const auto& field : IntFields()) level.data.*field.member = reader.Int(field);
  for (const auto& field : kFloatFields) level.data.*field.member = reader.Float(field);
  level.virusNames = reader.VirusNames();
  reader.RejectUnknownFields();
  return level;
}

}  // namespace

// These spellings are what the file must use in a `virus` list; VirusNames compares against them.
const std::vector<std::string>& LevelTableFile::VirusKinds() {
  static const std::vector<std::string> kinds = {"oneBigSilver", "oneSmallSilver", "oneBigSky",    "oneSmallSky",
                                                 "twoBigGreen",  "twoSmallGreen",  "twoBigPink",   "twoSmallPink",
                                                 "twoBigSky",    "twoSmallSky"};
  return kinds;
}

std::vector<LevelRecord> LevelTableFile::Parse(const std::string& text, const std::string& fileName) {
  const Json document = DataFile::Parse(text, fileName);
  if (!document.is_array()) throw DataFileError(fileName + ": must be a list of level records");
  if (document.empty()) throw DataFileError(fileName + ": holds no levels");
  std::vector<LevelRecord> levels;
  // Records are numbered from 1 in error lines, so index 0 is reported as "level 1".
  for (std::size_t i = 0; i < document.size(); ++i)
    levels.push_back(ReadRecord(document[i], fileName + ": level " + std::to_string(i + 1)));
  return levels;
}

// The path as given becomes the label in error lines.
std::vector<LevelRecord> LevelTableFile::Load(const std::filesystem::path& file) {
  return Parse(DataFile::Read(file), file.string());
}
