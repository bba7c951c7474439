/*
 * Builds the display for play, the aim hint, the pause panel and the focus ring. Pausing passes
 * between two panels: back, Start or the pause button calls TimeScale_Zero on the display, and
 * back, Start or RESUME calls TimeScale_One on the pause panel. BuildAimHint adds to the display's
 * own object, so BuildHud has to come first.
 */
#include "scenes/hud_builder.h"

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/animation.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "scenes/procedural_art.h"
#include "scenes/ui_kit.h"
#include "ui/aim_hint.h"
#include "ui/focus_ring.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/pause_panel.h"

namespace {

using ui_kit::Place;
namespace palette = ui_kit::palette;

// Finds the controller at the click instead of holding a pointer; with none registered the click
// does nothing.
void HomeClick() {
  if (GameController* controller = ScriptManger::Find(&ScriptManger::gameController)) controller->HomeClick();
}

}  // namespace

LevelFillBarPanel& BuildHud(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Heads-Up Display", 10, true);
  // During play the keys turn the aim; pausing is Escape's or Start's, not a focused button's.
  canvas.keyFocus = false;
  platform::GameObject& root = canvas.gameObject();
  auto& hud = root.AddComponent<LevelFillBarPanel>();
  hud.levelFillBarCanvas = hud.panelCanvas = &canvas;
  platform::Handle<LevelFillBarPanel> panel = &hud;
  // Back, or losing focus, pauses a running game as the pause button does.
  hud.back = [panel] {
    // The time scale test keeps back from pausing again when the game already stands still, for
    // example when focus is lost under the pause panel.
    if (LevelFillBarPanel* display = panel.Get(); display != nullptr && platform::Time::TimeScale() > 0)
      display->TimeScale_Zero();
  };
  hud.backOnFocusLoss = true;
  hud.startIsBack = true;

  hud.levelText = &ui_kit::Named(
      ui_kit::Label(root, "Level 1", {{0, 1}, {22, -26}, {220, 40}}, 30, palette::kWhite, true,
                                 platform::TextAlignment::Left), "LevelText");
  auto& pause = ui_kit::MakeButton(root, "PauseButton", "", {{1, 1}, {-18, -18}, {64, 64}}, palette::kSky, [panel] {
    if (LevelFillBarPanel* display = panel.Get()) display->TimeScale_Zero();
  });
  auto& icon = ui_kit::Panel(pause.gameObject(), "Pause Icon", {{0.5f, 0.5f}, {0, 0}, {46, 46}}, palette::kWhite, 0);
  icon.texture = art::PauseIcon();
  // The icon covers most of the button, so it must not catch the clicks meant for it.
  icon.raycastTarget = false;

  // The bar and its text share one place and size, and the text is created second so that it is
  // drawn over the fill. The health bar keeps the same order.
  hud.levelFill = &ui_kit::Bar(root, "Score Bar", {{0.5f, 1}, {0, -96}, {400, 30}}, palette::kMint);
  hud.scoreText = &ui_kit::Named(
      ui_kit::Label(root, "0", {{0.5f, 1}, {0, -96}, {400, 30}}, 22, palette::kWhite, true), "ScoreText");
  // An empty holder for the badges. The score bar ends at -96 - 30 = -126, so this starts 14 below
  // it.
  hud.powerTimerParent = &ui_kit::Element(root, "Power Badges", {{0.5f, 1}, {0, -140}, {440, 76}});

  ui_kit::Label(root, "HEALTH", {{0.5f, 0}, {0, 70}, {200, 26}}, 20, {1, 1, 1, 0.8f}, true);
  // Offsets here count up from the foot of the screen: the bar covers 34 to 64 and its caption
  // starts at 70.
  hud.playerHealthFill = &ui_kit::Bar(root, "Health Bar", {{0.5f, 0}, {0, 34}, {320, 30}}, palette::kCoral);
  hud.playerHealthText = &ui_kit::Named(
      ui_kit::Label(root, "100%", {{0.5f, 0}, {0, 34}, {320, 30}}, 22, palette::kWhite, true), "PlayerHealthText");
  return hud;
}

AimHint& BuildAimHint(LevelFillBarPanel& hud) {
  platform::GameObject& root = hud.gameObject();
  auto& hint = root.AddComponent<AimHint>();
  hint.hud = hud.levelFillBarCanvas;
  // Under the character, where the first viruses walk in.
  platform::GameObject& shown = ui_kit::Element(root, "Aim Hint", {{0.5f, 0}, {0, 210}, {360, 180}});
  hint.hint = &shown;
  auto& finger = ui_kit::Panel(shown, "Tap Finger", {{0.5f, 1}, {30, 0}, {110, 110}}, palette::kWhite, 0);
  finger.texture = art::TapIcon();
  // Taps must pass through the finger to the floor, since tapping there is what it asks for.
  finger.raycastTarget = false;
  auto& pulse = finger.gameObject().AddComponent<platform::Animation>();
  // One press a second: down to 0.82 at 0.25 s, back to full size by 0.4 s, then still until 1.0
  // s, where the loop joins without a jump.
  pulse.clips.push_back({"Tap", 1.0f, true,
                         {{platform::TrackKind::Scale,
                           {{0, {1, 1, 1}}, {0.25f, {0.82f, 0.82f, 1}}, {0.4f, {1, 1, 1}}, {1.0f, {1, 1, 1}}}}}});
  pulse.defaultClip = "Tap";
  pulse.playOnStart = true;
  ui_kit::Label(shown, "TAP TO AIM", {{0.5f, 0}, {0, 10}, {360, 46}}, 34, palette::kSun, true);
  return hint;
}

PausePanel& BuildPausePanel(platform::Scene& scene) {
  // Number 40 puts it over the display (10) and the end cards (30), but under the revive offer
  // (50).
  auto& canvas = ui_kit::MakeCanvas(scene, "Pause Panel", 40, false);
  platform::GameObject& root = canvas.gameObject();
  auto& pause = root.AddComponent<PausePanel>();
  pause.mainCanvas = pause.panelCanvas = &canvas;
  platform::Handle<PausePanel> panel = &pause;
  // Game time stands still under it, which makes the screen calm already; back resumes.
  pause.back = [panel] {
    if (PausePanel* p = panel.Get()) p->TimeScale_One();
  };
  pause.startIsBack = true;
  ui_kit::Panel(root, "Shade", {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, palette::kShade, 0);
  auto& card = ui_kit::Panel(root, "Card", {{0.5f, 0.5f}, {0, 0}, {400, 340}}, palette::kCard);
  ui_kit::Label(card.gameObject(), "PAUSED", {{0.5f, 1}, {0, -30}, {360, 60}}, 46, palette::kInk, true);
  ui_kit::MakeButton(card.gameObject(), "ResumeButton", "RESUME", {{0.5f, 0.5f}, {0, -10}, {280, 80}}, palette::kMint,
                     [panel] {
                       if (PausePanel* p = panel.Get()) p->TimeScale_One();
                     });
  ui_kit::MakeButton(card.gameObject(), "HomeButton", "HOME", {{0.5f, 0}, {0, 30}, {280, 72}}, palette::kSky, HomeClick);
  return pause;
}

FocusRing& BuildFocusRing(platform::Scene& scene) {
  // Above every panel and the services' own screens.
  auto& canvas = ui_kit::MakeCanvas(scene, "Focus Ring", 1000, false);
  auto& ring = canvas.gameObject().AddComponent<FocusRing>();
  ring.canvas = &canvas;
  // The bars get an empty place here, and the ring keeps their rectangles so that it can lay them
  // out around a button. Their number comes from ring.bars.
  for (std::size_t i = 0; i < ring.bars.size(); ++i) {
    auto& bar = ui_kit::Panel(canvas.gameObject(), "Focus Ring Bar", {}, palette::kSun, 0);
    // The ring lies on top of the panels, so its bars must let clicks through.
    bar.raycastTarget = false;
    ring.bars[i] = bar.gameObject().GetComponent<platform::UiRect>();
  }
  return ring;
}
