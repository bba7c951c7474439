#pragma once
#include <span>
#include <string>
#include <string_view>

#include "services/gpgs_ids.h"

// What the local game-services provider knows of this game, as a provider's console would: the
// two leaderboards and the twelve achievements, each with the title and line the player sees.
struct GameServicesEntry {
  GPGSIds::Id id;
  std::string_view title;
  std::string_view description;
};

class GameServicesCatalogue {
 public:
  static std::span<const GameServicesEntry> Leaderboards();
  static std::span<const GameServicesEntry> Achievements();
  // Whether `id` is the configured identifier of one of the entries; an empty id never is.
  static bool Contains(std::span<const GameServicesEntry> entries, const std::string& id);
};
