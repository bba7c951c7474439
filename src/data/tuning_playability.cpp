/*
 * Reads chosen positions and radii back out of a parsed tuning through Tuning::Apply and throws a
 * DataFileError at the first one that does not fit the arena. The lists of places are checked
 * before the radii, so a file with several bad values reports just one of them. Nothing is changed
 * in the tuning itself.
 */
#include "data/tuning_playability.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "data/arena_bounds.h"
#include "data/data_file.h"
#include "data/tuning_file.h"

namespace {

using platform::Vector3;

std::string Where(const std::string& fileName, const char* section, const char* field) {
  return fileName + ": section " + DataFile::Quoted(section) + ": field " + DataFile::Quoted(field) + ": ";
}

// Both ends of each range count as inside, so a point exactly on a wall or on the floor passes.
bool OnTheField(const Vector3& at) {
  return at.x >= ArenaBounds::kFar && at.x <= ArenaBounds::kNear && at.y >= 0 && at.y <= ArenaBounds::kHighest &&
         at.z >= -ArenaBounds::kSide && at.z <= ArenaBounds::kSide;
}

// An empty list: the file does not hold the field (a list it holds has at least one item).
void CheckPlaces(const Tuning& tuning, const std::string& fileName, const char* section, const char* field) {
  std::vector<Vector3> places;
  // Apply throws std::logic_error for a name it does not know, so the section and field names
  // passed in must match the tuning reader's.
  tuning.Apply(section, {{field, &places}});
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (OnTheField(places[i])) continue;
    std::ostringstream line;
    line << Where(fileName, section, field) << "item " << i + 1 << " must lie inside the arena, x from "
         << ArenaBounds::kFar << " to " << ArenaBounds::kNear << ", y from 0 to " << ArenaBounds::kHighest
         << ", z from " << -ArenaBounds::kSide << " to " << ArenaBounds::kSide << " (got " << places[i].x << ", "
         << places[i].y << ", " << places[i].z << ")";
    throw DataFileError(line.str());
  }
}

// NaN: the file does not hold the field (the reader never lets a NaN through).
void CheckRadius(const Tuning& tuning, const std::string& fileName, const char* section, const char* field) {
  float radius = std::numeric_limits<float>::quiet_NaN();
  tuning.Apply(section, {{field, &radius}});
  // The NaN test is needed because every comparison with NaN is false: without it an absent field
  // would end in the error below. A radius equal to kSide passes.
  if (std::isnan(radius) || radius <= ArenaBounds::kSide) return;
  std::ostringstream line;
  line << Where(fileName, section, field) << "must be at most " << ArenaBounds::kSide << ", half the arena's width (got "
       << radius << ")";
  throw DataFileError(line.str());
}

}  // namespace

void TuningPlayability::Check(const Tuning& tuning, const std::string& fileName) {
  CheckPlaces(tuning, fileName, "Spawn", "points");
  CheckPlaces(tuning, fileName, "PowerManager", "powerPostion");
  CheckRadius(tuning, fileName, "GenerateVirus", "radius");
  CheckRadius(tuning, fileName, "PowerManager", "radius");
  CheckRadius(tuning, fileName, "Spawn", "bigVirusRadius");
  CheckRadius(tuning, fileName, "Spawn", "smallVirusRadius");
}
