/*
 * Lays out one card from the power table and wires two buttons, one that closes the page and one
 * on the main menu that opens it. InPageOrder gives the rows, AddEntry draws each one, and a
 * running top offset moves down the card, so the control hints follow wherever the rows end. The
 * menu must exist first, since its object receives the opening button.
 */
#include "scenes/how_to_play_builder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "powers/power_table.h"
#include "scenes/power_icons.h"
#include "scenes/power_words.h"
#include "scenes/ui_kit.h"
#include "ui/how_to_play_panel.h"
#include "ui/main_panel.h"

namespace {

namespace palette = ui_kit::palette;

// Good pickups first; the hazards last, in red, as their caution tape warns in play.
std::vector<const PowerRow*> InPageOrder() {
  // These are pointers into the power table, not copies, so the table has to stay in place while
  // the page is built.
  std::vector<const PowerRow*> rows;
  for (const PowerRow& power : PowerTable()) rows.push_back(&power);
  // A stable partition keeps the table's order inside both groups: good, hazard, good becomes the
  // two good ones in their order, then the hazard.
  std::stable_partition(rows.begin(), rows.end(), [](const PowerRow* power) { return !power->hazard; });
  return rows;
}

constexpr float kCardWidth = 500;
// The height holds eight rows: they end at -96 - 8 x 56 = -544, the hints run down to -630, and
// the close button's top is at -662. A ninth row would push the hints to -686, over the button.
constexpr float kCardHeight = 760;
constexpr float kRowHeight = 56;
constexpr float kFirstRowTop = -96;  // below the title

void AddEntry(platform::GameObject& card, const PowerRow& power, float top,
              const std::map<std::string, std::shared_ptr<platform::Texture>>& icons) {
  const PowerWords words = WordsOf(power.kind);
  auto& icon = ui_kit::Panel(card, std::string(words.title) + " Icon", {{0, 1}, {28, top}, {50, 50}}, palette::kWhite, 0);
  // at() throws when a power has no picture, so a new row in the table needs one in PickupIcons.
  icon.texture = icons.at(power.name());
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  const std::string title = power.hazard ? std::string(words.title) + " (hazard)" : words.title;
  const platform::Color titleColor = power.hazard ? palette::kCoral : palette::kInk;
  // Both texts fit beside the 50-high icon: the title runs from top + 2 to top - 24, and the line
  // below it from there to top - 48.
  ui_kit::Label(card, title, {{0, 1}, {92, top + 2}, {380, 26}}, 21, titleColor, true, platform::TextAlignment::Left);
  ui_kit::Label(card, words.line, {{0, 1}, {92, top - 24}, {390, 24}}, 18, palette::kInk, false,
                platform::TextAlignment::Left);
}

}  // namespace

HowToPlayPanel& BuildHowToPlayPanel(platform::Scene& scene, MainPanel& menu) {
  // Over the main menu (20), under the end cards (30).
  auto& canvas = ui_kit::MakeCanvas(scene, "How To Play Panel", 25, false);
  platform::GameObject& root = canvas.gameObject();
  auto& page = root.AddComponent<HowToPlayPanel>();
  page.howToPlayCanvas = page.panelCanvas = &canvas;
  platform::Handle<HowToPlayPanel> panel = &page;
  page.calmScreen = true;
  page.back = [panel] {
    if (HowToPlayPanel* p = panel.Get()) p->OffCanvas();
  };
  ui_kit::Panel(root, "Shade", {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, palette::kShade, 0);
  // Raised a little, clear of the sign-in banner along the foot of the screen.
  platform::GameObject& card =
      ui_kit::Panel(root, "Card", {{0.5f, 0.5f}, {0, 60}, {kCardWidth, kCardHeight}}, palette::kCard).gameObject();
  ui_kit::Label(card, "HOW TO PLAY", {{0.5f, 1}, {0, -24}, {460, 56}}, 40, palette::kSky, true);

  const auto icons = power_icons::PickupIcons();
  float top = kFirstRowTop;
  for (const PowerRow* power : InPageOrder()) {
    AddEntry(card, *power, top, icons);
    top -= kRowHeight;
  }
  const char* controls[] = {
      "Aim: tap the floor, or arrow keys, A / D, a gamepad stick",
      "You fire on your own. Pause: ||, Escape or Start",
      "Lost? A short video revives you, once a game",
  };
  top -= 4;
  for (const char* line : controls) {
    ui_kit::Label(card, line, {{0.5f, 1}, {0, top}, {480, 26}}, 17, palette::kInk);
    top -= 28;
  }
  auto& close = ui_kit::MakeButton(card, "HowToPlayCloseButton", "GOT IT", {{0.5f, 0}, {0, 26}, {240, 72}}, palette::kMint,
                                   [panel] {
                                     if (HowToPlayPanel* p = panel.Get()) p->OffCanvas();
                                   });
  close.focusFirst = true;
  // Between the character's name and PLAY.
  ui_kit::MakeButton(menu.gameObject(), "HowToPlayButton", "HOW TO PLAY", {{0.5f, 0}, {0, 262}, {240, 54}}, palette::kSky,
                     [panel] {
                       if (HowToPlayPanel* p = panel.Get()) p->OnCanvas();
                     });
  return page;
}
