#pragma once
class GameServicesStore;
namespace platform {
class GameObject;
}  // namespace platform

// The rows of the local game services' two pages, drawn from the record on this device: a card
// per leaderboard with the player's best, and a line per achievement, unlocked or locked.
class GameServicesPages {
 public:
  static void Leaderboards(platform::GameObject& rows, const GameServicesStore& store);
  static void Achievements(platform::GameObject& rows, const GameServicesStore& store);
};
