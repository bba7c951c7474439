/*
 * Reads the tuning file into typed values and copies them over the defaults that callers hold.
 * KnownSections is the schema: it gives each section's fields with their kind, rule and shortest
 * list. Parse checks the text against it and stores the values by section and field name, then
 * passes the result to TuningPlayability. Apply later looks up the same schema to match a caller's
 * pointers with the stored values. Bad file content raises DataFileError, while a caller's wrong
 * name or type raises std::logic_error.
 */
#include "data/tuning_file.h"

#include "data/tuning_playability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/power_records.h"

namespace {

using Json = nlohmann::json;

// In the order of Tuning::Value, so a kind is the index of its value.
enum class Kind { Number, WholeNumber, Vector, Colour, VectorList, ColourList };

// What a number must be for the game to use it.
enum class Rule { Any, ZeroOrMore, AboveZero, AtLeastOne, OpenAngle };

// One field the file may set. `rule` applies to single numbers; vector parts, colour parts and
// list items are read without it.
struct KnownField {
  const char* name;
  Kind kind;
  Rule rule = Rule::Any;
  std::size_t fewestItems = 0;  // lists only
};

// A section and its fields. Being listed does not make a field required: one the file omits keeps
// the caller's value.
struct KnownSection {
  const char* name;
  std::vector<KnownField> fields;
};

// The scheduler's own values, then each power's run length.
KnownSection PowerSection() {
  // The last number of the list entry is its fewest items, so an empty powerPostion list is
  // refused.
  KnownSection section{kPowerTuningSection,
                       {{"powerCollectTime", Kind::WholeNumber, Rule::AtLeastOne},
                        {"radius", Kind::Number, Rule::ZeroOrMore},
                        {"powerPostion", Kind::VectorList, Rule::Any, 1}}};
  // Run lengths take their names from kPowerRecords, so a new power row extends this section
  // without a change here.
  for (const PowerRecord& power : kPowerRecords)
    section.fields.push_back({power.runLengthField, Kind::WholeNumber, Rule::AtLeastOne});
  return section;
}

// Every field a scene builder may hand over, and what the game can live with.
const std::vector<KnownSection>& KnownSections() {
  // Built on first use and kept until the program ends, so the pointers that FindSection and
  // FindField return into it stay valid.
  static const std::vector<KnownSection> sections = {
      {"Camera",
       {{"offset", Kind::Vector},
        {"lookAt", Kind::Vector},
        {"fieldOfView", Kind::Number, Rule::OpenAngle},
        {"backgroundColor", Kind::Colour}}},
      // The last spawn point is never drawn, so one point would leave none at all.
      {"Spawn",
       {{"points", Kind::VectorList, Rule::Any, 2},
        {"bigVirusRadius", Kind::Number, Rule::AboveZero},
        {"smallVirusRadius", Kind::Number, Rule::AboveZero},
        {"smallVirusDamage", Kind::Number, Rule::AtLeastOne}}},
      {"Player",
       {{"force", Kind::Number, Rule::AboveZero},
        {"rotationSpeed", Kind::Number, Rule::ZeroOrMore},
        {"bulletColor", Kind::ColourList, Rule::Any, 1}}},
      {"Tablet", {{"destroyTime", Kind::Number, Rule::AboveZero}}},
      {"EarnPoints", {{"speed", Kind::Number, Rule::AboveZero}}},
      {"Enemy",
       {{"life", Kind::Number, Rule::AboveZero},
        {"enemyReverseSpeed", Kind::Number, Rule::ZeroOrMore},
        {"damageRateToPlayer", Kind::Number, Rule::ZeroOrMore}}},
      {"WorldCanvas", {{"yPos", Kind::Number}}},
      {"GenerateVirus", {{"radius", Kind::Number, Rule::ZeroOrMore}}},
      PowerSection(),
      {"TouchCameraPosition",
       {{"minX", Kind::Number},
        {"maxX", Kind::Number},
        {"minZ", Kind::Number},
        {"maxZ", Kind::Number},
        {"sensitivity", Kind::Number, Rule::AboveZero},
        {"movementSpeed", Kind::Number, Rule::AboveZero}}},
      {"FollowPlayer",
       {{"minZ", Kind::Number}, {"maxZ", Kind::Number}, {"movementSpeed", Kind::Number, Rule::AboveZero}}},
  };
  return sections;
}

// Returns null for an unknown name, and the caller decides what that means: Parse blames the file,
// Apply the calling code.
const KnownSection* FindSection(const std::string& name) {
  const auto& sections = KnownSections();
  auto found = std::find_if(sections.begin(), sections.end(), [&](const KnownSection& s) { return name == s.name; });
  return found == sections.end() ? nullptr : &*found;
}

const KnownField* FindField(const KnownSection& section, const std::string& name) {
  auto found = std::find_if(section.fields.begin(), section.fields.end(),
                            [&](const KnownField& f) { return name == f.name; });
  return found == section.fields.end() ? nullptr : &*found;
}

// Reads one field's value, failing with the line that names file, section and field.
class FieldReader {
 public:
  // Keeps a reference to the field's schema entry, so that entry must outlive the reader; the
  // entries passed in live in the static schema.
  FieldReader(std::string where, const KnownField& field) : where_(std::move(where)), field_(field) {}

  // The case chosen here decides which alternative the returned Value holds, and Apply relies on
  // that matching the field's kind.
  Tuning::Value Read(const Json& value) const {
    switch (field_.kind) {
      case Kind::Number: return Number(value, field_.rule);
      case Kind::WholeNumber: return WholeNumber(value);
      case Kind::Vector: return Vector(value);
      case Kind::Colour: return Colour(value);
      case Kind::VectorList: return List(value, &FieldReader::Vector, "vectors");
      case Kind::ColourList: return List(value, &FieldReader::Colour, "colours");
    }
    // Reached only if a kind has no case above, as when one is added to the enum but not to this
    // switch.
    throw std::logic_error("unhandled tuning kind");
  }

 private:
  [[noreturn]] void Fail(const std::string& problem) const {
    throw DataFileError(where_ + ": field " + DataFile::Quoted(field_.name) + ": " + problem);
  }

  void Check(double value, Rule rule) const {
    std::ostringstream got;
    got << " (got " << value << ")";
    if (rule == Rule::ZeroOrMore && value < 0) Fail("must be 0 or more" + got.str());
    if (rule == Rule::AboveZero && !(value > 0)) Fail("must be above 0" + got.str());
    if (rule == Rule::AtLeastOne && value < 1) Fail("must be at least 1" + got.str());
    // Both ends are excluded: 0 and 180 fail, 60 passes.
    if (rule == Rule::OpenAngle && !(value > 0 && value < 180)) Fail("must be above 0 and below 180" + got.str());
  }

  // Takes the rule as a parameter instead of using the field's own, because Vector and Colour read
  // their parts through here with Rule::Any.
  float Number(const Json& value, Rule rule) const {
    if (!value.is_number()) Fail("must be a number");
    double wide = value.get<double>();
    // Checked before the cast, since a double such as 1e39 does not fit in a float.
    if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max()) Fail("is out of range");
    Check(wide, rule);
    return static_cast<float>(wide);
  }

  int32_t WholeNumber(const Json& value) const {
    if (!value.is_number_integer()) Fail("must be a whole number");
    // The 64-bit read lets 3000000000 reach the range check below instead of wrapping when
    // narrowed.
    auto wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
      Fail("is out of range");
    Check(static_cast<double>(wide), field_.rule);
    return static_cast<int32_t>(wide);
  }

  // Checks that the value is an array of exactly `count` numbers, so callers can index it freely.
  // The size is tested first, and a wrong length gives the same message as a wrong type.
  const Json& Components(const Json& value, std::size_t count, const char* shape) const {
    if (!value.is_array() || value.size() != count) Fail(std::string("must be ") + shape);
    for (const Json& part : value)
      if (!part.is_number()) Fail(std::string("must be ") + shape);
    return value;
  }

  platform::Vector3 Vector(const Json& value) const {
    const Json& xyz = Components(value, 3, "a vector [x, y, z]");
    return {Number(xyz[0], Rule::Any), Number(xyz[1], Rule::Any), Number(xyz[2], Rule::Any)};
  }

  platform::Color Colour(const Json& value) const {
    const Json& rgba = Components(value, 4, "a colour [r, g, b, a]");
    float parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
      parts[i] = Number(rgba[i], Rule::Any);
      // Parts are fractions, with 0 and 1 allowed; a colour written as [255, 0, 0, 1] fails on its
      // first part.
      if (parts[i] < 0 || parts[i] > 1) Fail("colour parts must be from 0 to 1");
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }

  // Reads a list of either kind: `readItem` is the member function that reads one item, Vector or
  // Colour, and `items` is the word for the error line. One bad item fails the whole list.
  template <class Item>
  std::vector<Item> List(const Json& value, Item (FieldReader::*readItem)(const Json&) const, const char* items) const {
    if (!value.is_array()) Fail(std::string("must be a list of ") + items);
    // Spawn points need two, so a list of one fails with "must hold at least 2 (got 1)".
    if (value.size() < field_.fewestItems)
      Fail("must hold at least " + std::to_string(field_.fewestItems) + " (got " + std::to_string(value.size()) + ")");
    std::vector<Item> list;
    for (const Json& item : value) list.push_back((this->*readItem)(item));
    return list;
  }

  std::string where_;
  const KnownField& field_;
};

// Walks the keys the file has, not the schema, so unknown fields fail while absent ones simply get
// no entry in the map.
std::map<std::string, Tuning::Value> ReadSection(const Json& fields, const KnownSection& known,
                                                 const std::string& where) {
  if (!fields.is_object()) throw DataFileError(where + ": must be an object of fields");
  std::map<std::string, Tuning::Value> values;
  for (const auto& [name, value] : fields.items()) {
    const KnownField* field = FindField(known, name);
    if (!field) throw DataFileError(where + ": field " + DataFile::Quoted(name) + ": is not a field of " + known.name);
    values.emplace(name, FieldReader(where, *field).Read(value));
  }
  return values;
}

}  // namespace

// Builds the whole Tuning or throws; an empty object passes the section loop and leaves nothing
// stored.
Tuning Tuning::Parse(const std::string& text, const std::string& fileName) {
  const Json document = DataFile::Parse(text, fileName);
  if (!document.is_object()) throw DataFileError(fileName + ": must be an object of tuning sections");
  Tuning tuning;
  for (const auto& [name, fields] : document.items()) {
    const std::string where = fileName + ": section " + DataFile::Quoted(name);
    const KnownSection* section = FindSection(name);
    if (!section) throw DataFileError(where + ": is not a tuning section");
    tuning.sections_.emplace(name, ReadSection(fields, *section, where));
  }
  // Runs after the loop because it is given the complete Tuning, with each section of the file
  // already stored.
  TuningPlayability::Check(tuning, fileName);
  return tuning;
}

Tuning Tuning::Load(const std::filesystem::path& file) {
  return Parse(DataFile::Read(file), file.string());
}

// Copies the file's values for one section into the variables the caller points at. Targets whose
// field is absent from the file are left untouched, so they should already hold their defaults.
void Tuning::Apply(const std::string& section, const std::vector<TuningField>& fields) const {
  const KnownSection* known = FindSection(section);
  if (!known) throw std::logic_error("no tuning section " + section);
  auto values = sections_.find(section);
  for (const TuningField& field : fields) {
    const KnownField* rule = FindField(*known, field.name);
    // The position of the target's pointer type is compared with the kind's number, so the
    // target's alternatives must keep the order of Kind. This runs before looking at the stored
    // values, so a wrong name or type is caught even when the file omits the field.
    if (!rule || static_cast<std::size_t>(rule->kind) != field.target.index())
      throw std::logic_error("no tuning field " + section + "." + field.name + " of that type");
    // Moves on instead of returning, so the caller's remaining fields still have their names and
    // types checked.
    if (values == sections_.end()) continue;
    auto value = values->second.find(field.name);
    if (value == values->second.end()) continue;
    // The pointer's type selects the alternative to take out. The check above tied that type to
    // the field's kind, and FieldReader stored a value of the same kind, so std::get finds it.
    std::visit([&value](auto* target) { *target = std::get<std::remove_pointer_t<decltype(target)>>(value->second); },
               field.target);
  }
}
