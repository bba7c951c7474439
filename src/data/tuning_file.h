#pragma once
// The scene values that are ours to tune (forces, radii, spawn points, anchors, colours, run
// lengths), read from assets/tuning.json. The file is one object of sections, each named after
// the behaviour whose public fields it feeds ("Player", "Enemy", ...) or, for values that belong
// to no behaviour, "Camera" and "Spawn". Numbers are JSON numbers (whole numbers where the field
// is one), a vector is [x, y, z], a colour is [r, g, b, a] in 0..1, lists are JSON lists.
//
// A field absent from the file keeps the default its scene builder gives it, so the file may
// hold only what a designer changes. Everything else that is wrong stops the load with one line
// naming the file, the section and the field: not JSON, a section or field the game does not
// know (a typo must not silently do nothing), a wrong type, a value the game cannot use.
//
// Two fields count from a point of their own rather than from the world's origin:
// "WorldCanvas.yPos" is the life label's height above the top of its virus (the virus kinds
// differ in size), and "PowerManager.powerPostion" lists the anchors pickups are placed around.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "data/level_table_file.h"
#include "platform/objects/math.h"

// One field of a behaviour as the scene builder hands it over: its name in the file and where
// the value goes. The alternatives keep the order of Tuning::Value.
struct TuningField {
  using Target = std::variant<float*, int32_t*, platform::Vector3*, platform::Color*, std::vector<platform::Vector3>*,
                              std::vector<platform::Color>*>;
  const char* name;
  Target target;
};

class Tuning {
 public:
  using Value = std::variant<float, int32_t, platform::Vector3, platform::Color, std::vector<platform::Vector3>,
                             std::vector<platform::Color>>;

  // Throws DataFileError with the one line that names the problem.
  static Tuning Load(const std::filesystem::path& file);
  // `fileName` only labels the error lines.
  static Tuning Parse(const std::string& text, const std::string& fileName);

  // Writes the section's values that the file holds into the fields; the others keep theirs.
  // A name or type the game does not know for the section is the caller's mistake: it throws
  // std::logic_error, so a builder cannot ask for a field that no file could ever set.
  void Apply(const std::string& section, const std::vector<TuningField>& fields) const;

 private:
  std::map<std::string, std::map<std::string, Value>> sections_;
};
