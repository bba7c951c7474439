#include "scenes/menu_services.h"

#include <functional>
#include <string>

#include "flow/game_end_achievements.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "scenes/ui_kit.h"
#include "services/leaderboard.h"
#include "ui/main_panel.h"

namespace {

using platform::GameObject;
using ui_kit::Place;
namespace palette = ui_kit::palette;

constexpr float kButtonSize = 64;
// Right edge at x 524 of the 540-pixel-wide menu; tops at y 150 and 236.
constexpr float kRightInset = -16;
constexpr float kLeaderboardTop = -150;
constexpr float kAchievementsTop = -236;

// One white piece of an icon, placed from the bottom centre of the button.
void Piece(GameObject& button, const std::string& name, platform::Vector2 position, platform::Vector2 size,
           float cornerRadius) {
  auto& piece = ui_kit::Panel(button, name, {{0.5f, 0}, position, size}, palette::kWhite, cornerRadius);
  piece.raycastTarget = false;
}

// Three bars, the middle one highest: first, second and third place.
void DrawPodium(GameObject& button) {
  Piece(button, "Podium Second", {-13, 16}, {12, 20}, 2);
  Piece(button, "Podium First", {0, 16}, {12, 32}, 2);
  Piece(button, "Podium Third", {13, 16}, {12, 14}, 2);
}

// A cup on a stem and a base, with a handle either side.
void DrawTrophy(GameObject& button) {
  Piece(button, "Trophy Base", {0, 14}, {24, 6}, 2);
  Piece(button, "Trophy Stem", {0, 20}, {6, 9}, 1);
  Piece(button, "Trophy Cup", {0, 28}, {24, 22}, 10);
  Piece(button, "Trophy Handle Left", {-14, 34}, {8, 12}, 4);
  Piece(button, "Trophy Handle Right", {14, 34}, {8, 12}, 4);
}

void ServiceButton(GameObject& root, const std::string& name, float top, platform::Color color,
                   std::function<void()> onClick, void (*draw)(GameObject&)) {
  auto& button =
      ui_kit::MakeButton(root, name, "", {{1, 1}, {kRightInset, top}, {kButtonSize, kButtonSize}}, color, std::move(onClick));
  draw(button.gameObject());
}

}  // namespace

void BuildMenuServices(GameObject& menuRoot, MainPanel& panel) {
  platform::Handle<MainPanel> menu = &panel;
  ServiceButton(menuRoot, "LeaderboardButton", kLeaderboardTop, palette::kSun, [menu] {
    if (menu) menu->LeaderboardClick();
  }, DrawPodium);
  ServiceButton(menuRoot, "AchievementsButton", kAchievementsTop, palette::kCoral, [menu] {
    // Reached achievements are reported first, so the page shows them unlocked.
    if (Leaderboard* services = Leaderboard::Instance.Get()) services->UnlockAchievements();
    if (menu) menu->AchievementsClick();
  }, DrawTrophy);
  menuRoot.AddComponent<GameEndAchievements>();
}
