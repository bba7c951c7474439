/*
 * Builds four dialogs by one recipe: a canvas, the panel component on the canvas's object, a
 * dimmed card, then labels and buttons. Parts that change during play, such as the score text or
 * the countdown bar, are stored in the panel component, which is returned to the caller. Canvas
 * numbers decide what covers what: game over and level passed at 30, the revive offer at 50, the
 * rate-us pop-up at 60. Buttons look up the controller or their panel at the moment of the click.
 */
#include "scenes/end_panels_builder.h"

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/animation.h"
#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "scenes/ui_kit.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/rate_us_panel.h"

namespace {

using ui_kit::Place;
namespace palette = ui_kit::palette;

// Serves both RETRY and NEXT, so the choice of level is left to the controller. With no controller
// registered the click does nothing.
void NextClick() {
  if (GameController* controller = ScriptManger::Find(&ScriptManger::gameController)) controller->NextClick();
}
void HomeClick() {
  if (GameController* controller = ScriptManger::Find(&ScriptManger::gameController)) controller->HomeClick();
}

// A dimmed screen with a card in the middle; returns the card.
platform::GameObject& Dialog(platform::Canvas& canvas, float height, const std::string& title, platform::Color titleColor) {
  platform::GameObject& root = canvas.gameObject();
  // The shade is created before the card so that the card is drawn over it.
  ui_kit::Panel(root, "Shade", {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, palette::kShade, 0);
  auto& card = ui_kit::Panel(root, "Card", {{0.5f, 0.5f}, {0, 0}, {440, height}}, palette::kCard).gameObject();
  // A place gives anchor, offset and size. The anchor here is the card's top centre and y counts
  // upwards, so -28 means 28 below the top edge.
  ui_kit::Label(card, title, {{0.5f, 1}, {0, -28}, {420, 60}}, 44, titleColor, true);
  return card;
}

// Two buttons side by side along the card's foot: the way on and the way home.
void FootButtons(platform::GameObject& card, const std::string& name, const std::string& caption,
                 std::function<void()> onClick) {
  // At 180 wide and 100 either side of the centre, the buttons cover -190 to -10 and 10 to 190.
  // That leaves 20 between them and 30 to each edge of the 440 card.
  ui_kit::MakeButton(card, name, caption, {{0.5f, 0}, {-100, 34}, {180, 76}}, palette::kMint, std::move(onClick));
  ui_kit::MakeButton(card, "HomeButton", "HOME", {{0.5f, 0}, {100, 34}, {180, 76}}, palette::kSky, HomeClick);
}

}  // namespace

AdsPanel& BuildAdsPanel(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Revive Offer", 50, false);
  auto& offer = canvas.gameObject().AddComponent<AdsPanel>();
  // Two fields share one canvas: the panel's own name for it, and the panelCanvas that all four
  // builders here set.
  offer.adsCanvas = offer.panelCanvas = &canvas;
  // The countdown is its only motion; back is ignored, the button and the countdown being the way on.
  offer.calmScreen = true;
  platform::GameObject& card = Dialog(canvas, 460, "REVIVE?", palette::kCoral);
  ui_kit::Label(card, "Watch a short video to keep going", {{0.5f, 1}, {0, -92}, {420, 30}}, 22, palette::kInk);
  offer.adsTimer = &ui_kit::Bar(card, "Countdown", {{0.5f, 0.5f}, {0, 0}, {150, 150}}, palette::kSun,
                                platform::FillMethod::Radial360);
  ui_kit::Label(card, "+", {{0.5f, 0.5f}, {0, 4}, {150, 150}}, 90, palette::kWhite, true);
  // The button's callback keeps a handle instead of a pointer, so a click after the panel has gone
  // finds null and does nothing.
  platform::Handle<AdsPanel> panel = &offer;
  ui_kit::MakeButton(card, "WatchVideoButton", "WATCH VIDEO", {{0.5f, 0}, {0, 34}, {320, 84}}, palette::kMint, [panel] {
    if (AdsPanel* p = panel.Get()) p->WatchVideoClick();
  });
  return offer;
}

GameOverPanel& BuildGameOverPanel(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Game Over Panel", 30, false);
  auto& over = canvas.gameObject().AddComponent<GameOverPanel>();
  over.gameOverCanvas = over.panelCanvas = &canvas;
  // Over the arena's drifting dust; back is ignored, its buttons being the way on.
  over.calmScreen = true;
  platform::GameObject& card = Dialog(canvas, 420, "GAME OVER", palette::kCoral);
  ui_kit::Label(card, "SCORE", {{0.5f, 1}, {0, -100}, {300, 28}}, 22, palette::kInk, true);
  over.getScoreTxt = &ui_kit::Named(
      ui_kit::Label(card, "0", {{0.5f, 1}, {0, -130}, {300, 70}}, 60, palette::kInk, true), "GameOverScoreText");
  over.perCompletedTxt = &ui_kit::Named(
      ui_kit::Label(card, "0.00% Completed", {{0.5f, 1}, {0, -210}, {400, 34}}, 26, palette::kSky, true), "CompletedText");
  FootButtons(card, "RetryButton", "RETRY", NextClick);
  return over;
}

GameWinPanel& BuildGameWinPanel(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Level Passed Panel", 30, false);
  auto& win = canvas.gameObject().AddComponent<GameWinPanel>();
  win.gameWinCanvas = win.panelCanvas = &canvas;
  // Over the arena's drifting dust; back is ignored, its buttons being the way on.
  win.calmScreen = true;
  platform::GameObject& card = Dialog(canvas, 420, "LEVEL PASSED", palette::kMint);
  ui_kit::Label(card, "LEVEL", {{0.5f, 1}, {0, -100}, {300, 28}}, 22, palette::kInk, true);
  // The number's box ends 220 below the card's top. The buttons begin at 310, since their tops are
  // 34 + 76 = 110 above the foot of the 420 card.
  win.passedLevelTxt = &ui_kit::Named(
      ui_kit::Label(card, "1", {{0.5f, 1}, {0, -130}, {300, 90}}, 80, palette::kSun, true), "PassedLevelText");
  FootButtons(card, "NextButton", "NEXT", NextClick);
  return win;
}

RateUsPanel& BuildRateUsPanel(platform::Scene& scene) {
  auto& canvas = ui_kit::MakeCanvas(scene, "Rate Us Panel", 60, false);
  auto& rate = canvas.gameObject().AddComponent<RateUsPanel>();
  rate.rateUsCanvas = rate.panelCanvas = &canvas;
  platform::Handle<RateUsPanel> panel = &rate;
  rate.calmScreen = true;
  rate.back = [panel] {  // back closes the pop-up, as its later button does
    if (RateUsPanel* p = panel.Get()) p->OffCanvas();
  };
  platform::GameObject& card = Dialog(canvas, 360, "ENJOYING IT?", palette::kSky);
  ui_kit::Label(card, "A rating helps other players find us", {{0.5f, 1}, {0, -92}, {420, 30}}, 21, palette::kInk);
  ui_kit::Label(card, "\u2605\u2605\u2605\u2605\u2605", {{0.5f, 0.5f}, {0, 0}, {360, 70}}, 56, palette::kSun, true);
  ui_kit::MakeButton(card, "RateButton", "RATE", {{0.5f, 0}, {-100, 30}, {180, 72}}, palette::kMint, [panel] {
    if (RateUsPanel* p = panel.Get()) p->RateUsClick();
  });
  ui_kit::MakeButton(card, "RateLaterButton", "LATER", {{0.5f, 0}, {100, 30}, {180, 72}}, palette::kTrack, [panel] {
    if (RateUsPanel* p = panel.Get()) p->OffCanvas();
  });
  // The pop-up grows in from a point and fades up as it opens.
  auto& open = card.AddComponent<platform::Animation>();
  // Runs once, without looping: the card grows from 0.6 of its size to 1.05 at 0.25 s and settles
  // at 1 by 0.35 s. The alpha track carries its value in the first component and reaches 1 at 0.2
  // s, so the card is solid before it stops moving.
  open.clips.push_back({"RateUsOpen", 0.35f, false,
                        {{platform::TrackKind::Scale, {{0, {0.6f, 0.6f, 1}}, {0.25f, {1.05f, 1.05f, 1}}, {0.35f, {1, 1, 1}}}},
                         {platform::TrackKind::Alpha, {{0, {0, 0, 0}}, {0.2f, {1, 0, 0}}}}}});
  open.defaultClip = "RateUsOpen";
  // The panel gets the animation so that it can start the clip when it opens.
  rate.rateUsAnim = &open;
  return rate;
}
