/*
 * Builds the main menu on its own canvas and returns the MainPanel with its widget fields filled
 * in. Taps on the switches, the skin arrows and the start button go out through ScriptManger,
 * which is asked for its objects at the moment of the tap. The panel keeps plain pointers to the
 * icons, label and button made here, so those objects must stay alive while it uses them.
 */
#include "scenes/menu_builder.h"

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/application.h"
#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "scenes/procedural_art.h"
#include "scenes/ui_kit.h"
#include "ui/main_panel.h"
#include "ui/saving_notice.h"

namespace {

using ui_kit::Place;
namespace palette = ui_kit::palette;

constexpr float kIconButton = 68;

// A round button showing a white icon; returns the icon so a switch can swap its picture.
platform::Image& IconButton(platform::GameObject& parent, const std::string& name, const Place& place,
                            platform::Color color, std::shared_ptr<platform::Texture> icon, std::function<void()> onClick) {
  auto& button = ui_kit::MakeButton(parent, name, "", place, color, std::move(onClick));
  // The 0.72 leaves a rim of button colour round the icon: a 68-unit button gets a picture of
  // about 49.
  auto& picture = ui_kit::Panel(button.gameObject(), name + " Icon", {{0.5f, 0.5f}, {0, 0}, place.size * 0.72f},
                                palette::kWhite, 0);
  picture.texture = std::move(icon);
  // The picture lies over the button and would otherwise take the taps meant for it.
  picture.raycastTarget = false;
  return picture;
}

// Runs a registry method on whatever registry exists when the button is tapped; with none, the tap
// is dropped.
void OnRegistry(void (ScriptManger::*operation)()) {
  if (ScriptManger* registry = ScriptManger::Find()) (registry->*operation)();
}

void BuildSwitches(MainPanel& menu, platform::GameObject& root) {
  // A Place is anchor, offset and size. From the top left corner inwards means x positive and y
  // negative, from the top right both are negative.
  menu.soundImage = &IconButton(root, "SoundButton", {{0, 1}, {20, -20}, {kIconButton, kIconButton}}, palette::kSky,
                                art::SoundIcon(true), [] { OnRegistry(&ScriptManger::Sound_On_Off); });
  menu.vibrateImage = &IconButton(root, "VibrateButton", {{1, 1}, {-20, -20}, {kIconButton, kIconButton}},
                                  palette::kSky, art::VibrateIcon(true), [] { OnRegistry(&ScriptManger::Vibrate_On_Off); });
}

void BuildSkinArrows(platform::GameObject& root) {
  IconButton(root, "SkinPreviousButton", {{0.5f, 0.5f}, {-150, -50}, {60, 60}}, palette::kTrack, art::ArrowIcon(false),
             [] { OnRegistry(&ScriptManger::PlayerSkinPrevious); });
  IconButton(root, "SkinNextButton", {{0.5f, 0.5f}, {150, -50}, {60, 60}}, palette::kTrack, art::ArrowIcon(true),
             [] { OnRegistry(&ScriptManger::PlayerSkinNext); });
  ui_kit::Label(root, "CHOOSE YOUR PILL", {{0.5f, 0.5f}, {0, -112}, {300, 30}}, 20, {1, 1, 1, 0.85f}, true);
}

}  // namespace

MainPanel& BuildMainMenu(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Main Menu", 20, true);
  platform::GameObject& root = canvas.gameObject();
  auto& menu = root.AddComponent<MainPanel>();
  // The panel sits on the root canvas itself, so both fields name the same one.
  menu.mainCanvas = menu.panelCanvas = &canvas;
  // The turning character is its only motion; back leaves the game from here only.
  menu.calmScreen = true;
  menu.back = platform::Application::Quit;

  ui_kit::Label(root, "PILLSTORM", {{0.5f, 1}, {0, -30}, {360, 76}}, 52, palette::kSun, true);
  ui_kit::Label(root, "BEST", {{0.5f, 1}, {0, -108}, {200, 28}}, 22, {1, 1, 1, 0.8f}, true);
  menu.highScoreText = &ui_kit::Named(
      ui_kit::Label(root, "0", {{0.5f, 1}, {0, -134}, {260, 46}}, 40, palette::kWhite, true), "HighScoreText");

  BuildSwitches(menu, root);
  BuildSkinArrows(root);
  // The controller is looked up on each tap, so the button holds no pointer that could go stale.
  auto& play = ui_kit::MakeButton(root, "PlayButton", "PLAY", {{0.5f, 0}, {0, 150}, {300, 96}}, palette::kMint, [] {
    if (GameController* controller = ScriptManger::Find(&ScriptManger::gameController)) controller->LetsGo_GameStartClick();
  });
  play.focusFirst = true;
  menu.lestStartGameBtn = &play;
  auto& notice = root.AddComponent<SavingNotice>();
  notice.label = &ui_kit::Label(root, "", {{0.5f, 0}, {0, 232}, {520, 26}}, 17, palette::kSun);
  return menu;
}
