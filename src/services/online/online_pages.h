#pragma once
#include <functional>
#include <optional>
#include <string>

#include "services/online/achievement_listing.h"
#include "services/online/board_listing.h"

class GameServicesStore;
namespace platform {
class GameObject;
}  // namespace platform

// What the online leaderboard page shows: which board, which span, and whether its listing is
// being fetched, has come, or could not be had.
struct BoardView {
  static constexpr int kSpans = 3;
  int board = 0;  // in the catalogue's order
  int span = 2;   // today, this week, all time
  enum class Fetch { Loading, Shown, Offline } fetch = Fetch::Loading;
  std::optional<BoardListing> listing;
};

// The player's name as the board page shows it, and its change while the player types.
struct NameView {
  std::string name;  // empty until the server has told it
  bool editing = false;
  std::string text;     // typed so far
  std::string refusal;  // why the last one was not taken, in one line
};

// The rows of the online game services' pages: the board with its tabs and the player's own
// row, and the achievements with progress, completion date and the share of players; offline,
// the record on this device under the line that says so.
class OnlinePages {
 public:
  static constexpr const char* kOfflineLine = "Offline: only your own scores";
  // The server's name of each span, in the tabs' order.
  static const char* SpanName(int span);

  struct BoardActions {
    std::function<void(int board)> chooseBoard;
    std::function<void(int span)> chooseSpan;
    std::function<void()> changeName;
    std::function<void()> saveName;
  };
  static void Board(platform::GameObject& rows, const BoardView& view, const NameView& name,
                    const GameServicesStore& store, const BoardActions& actions);
  // No listing: offline.
  static void Achievements(platform::GameObject& rows, const std::optional<AchievementListing>& listing,
                           const GameServicesStore& store);
};
