/*
 * Fills a given rows object with the leaderboard or achievement page. Both pages walk the
 * catalogue for titles and descriptions, ask the store for the player's results by configured
 * identifier, and stack the entries downwards with a running top offset. Nothing is kept between
 * calls, so a page shows the store as it was when built.
 */
#include "services/local/game_services_pages.h"

#include <string>

#include "platform/objects/game_object.h"
#include "platform/interface/ui.h"
#include "services/local/game_services_catalogue.h"
#include "services/local/game_services_store.h"
#include "services/local/page_parts.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

constexpr Color kCard{0.16f, 0.18f, 0.30f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.25f, 1};
constexpr Color kDim{1, 1, 1, 0.55f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kCardHeight = 150;
constexpr float kCardGap = 20;
constexpr float kSummaryHeight = 40;
constexpr float kLineHeight = 58;
constexpr float kLineGap = 4;

constexpr auto Row = &PageParts::Row;
constexpr auto Text = &PageParts::Text;

// Draws the bottom right corner of a card. An absent record is told apart from a score of zero: a
// stored 0 is shown as "0", and only a missing one gives "No score yet".
void BestScore(GameObject& card, const GameServicesStore& store, const std::string& id) {
  if (auto best = store.BestScore(id)) {
    Text(card, std::to_string(*best), {1, 0}, {-20, 12}, {260, 48}, 36, kGold, platform::TextAlignment::Right).bold = true;
  } else {
    Text(card, "No score yet", {1, 0}, {-20, 18}, {260, 30}, 22, kDim, platform::TextAlignment::Right);
  }
}

// One row of the achievements page, placed top units below the start of the rows. The unlocked
// flag changes only colours and the word at the right, so both states share the same layout.
void AchievementLine(GameObject& rows, const GameServicesEntry& entry, bool unlocked, float top) {
  GameObject& line = Row(rows, std::string(entry.title), top, kLineHeight, unlocked ? kCard : Color{0.12f, 0.13f, 0.20f, 1});
  GameObject& badge = line.CreateChild("Badge " + std::string(entry.title));
  badge.AddComponent<platform::UiRect>().Anchor({0, 0.5f}, {8, 0}, {44, 44});
  auto& badgeImage = badge.AddComponent<platform::Image>();
  badgeImage.color = unlocked ? kGold : Color{0.35f, 0.36f, 0.44f, 1};
  // Half of the 44-unit side, which turns the square badge into a circle; change the two together.
  badgeImage.cornerRadius = 22;
  Text(badge, "★", {0.5f, 0.5f}, {0, 0}, {44, 44}, 26, unlocked ? kWhite : kDim, platform::TextAlignment::Center);

  const Color ink = unlocked ? kWhite : kDim;
  auto& title = Text(line, std::string(entry.title), {0, 1}, {64, -4}, {320, 28}, 20, ink, platform::TextAlignment::Left);
  title.bold = true;
  Text(line, std::string(entry.description), {0, 0}, {64, 4}, {320, 24}, 16, ink, platform::TextAlignment::Left);
  Text(line, unlocked ? "Unlocked" : "Locked", {1, 0.5f}, {-12, 0}, {110, 28}, 18, unlocked ? kGold : kDim,
       platform::TextAlignment::Right);
}

}  // namespace

void GameServicesPages::Leaderboards(GameObject& rows, const GameServicesStore& store) {
  float top = 0;
  for (const GameServicesEntry& entry : GameServicesCatalogue::Leaderboards()) {
    GameObject& card = Row(rows, std::string(entry.title), top, kCardHeight, kCard);
    auto& title = Text(card, std::string(entry.title), {0, 1}, {20, -14}, {300, 40}, 30, kWhite, platform::TextAlignment::Left);
    title.bold = true;
    Text(card, std::string(entry.description), {0, 1}, {20, -56}, {440, 28}, 18, kDim, platform::TextAlignment::Left);
    Text(card, "Your best", {0, 0}, {20, 18}, {200, 30}, 20, kDim, platform::TextAlignment::Left);
    BestScore(card, store, entry.id.Value());
    // The first card sits at 0 and the second at 170, a height of 150 plus the gap of 20. With two
    // leaderboards the closing note lands at 340.
    top += kCardHeight + kCardGap;
  }
  // Offsets count upwards from the anchor, so the distance down is negated.
  Text(rows, "Kept on this device", {0.5f, 1}, {0, -top}, {400, 30}, 18, kDim, platform::TextAlignment::Center);
}

void GameServicesPages::Achievements(GameObject& rows, const GameServicesStore& store) {
  const auto entries = GameServicesCatalogue::Achievements();
  int unlocked = 0;
  // Counted in a pass of its own because the summary is drawn above the lines and needs the total
  // first.
  for (const GameServicesEntry& entry : entries)
    if (store.IsUnlocked(entry.id.Value())) ++unlocked;
  Text(rows, std::to_string(unlocked) + " of " + std::to_string(entries.size()) + " unlocked", {0.5f, 1}, {0, 0},
       {400, kSummaryHeight}, 22, kGold, platform::TextAlignment::Center);
  // Starts below the summary: lines begin at 40, 102, 164 and so on, each 58 high with a gap of 4.
  float top = kSummaryHeight;
  for (const GameServicesEntry& entry : entries) {
    AchievementLine(rows, entry, store.IsUnlocked(entry.id.Value()), top);
    top += kLineHeight + kLineGap;
  }
}
