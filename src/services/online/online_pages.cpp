/*
 * Builds the rows of the online leaderboard and achievements pages out of platform UI objects.
 * Board and Achievements are the two ways in: each walks down the page with a running `top`, the
 * distance from the upper edge, and hands it to helpers that hang one line or button under `rows`.
 * What they show comes from the view, listing and record passed in, and nothing is remembered
 * between calls. Presses go back through the callbacks in BoardActions. Children are only added
 * here, so `rows` has to be empty before a page is drawn again.
 */
#include "services/online/online_pages.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/interface/ui.h"
#include "platform/objects/game_object.h"
#include "services/local/game_services_catalogue.h"
#include "services/local/game_services_store.h"
#include "services/local/page_parts.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::TextAlignment;

constexpr Color kCard{0.16f, 0.18f, 0.30f, 1};
constexpr Color kLocked{0.12f, 0.13f, 0.20f, 1};
constexpr Color kChosen{0.33f, 0.38f, 0.66f, 1};
constexpr Color kMine{1.0f, 0.78f, 0.25f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.25f, 1};
constexpr Color kInk{0.08f, 0.08f, 0.14f, 1};
constexpr Color kDim{1, 1, 1, 0.6f};
constexpr Color kWhite{1, 1, 1, 1};
// Big enough for a thumb, and the text at least 14 px on a 360 x 640 screen.
constexpr float kButtonHeight = 64;
// A board row takes 46 + 5 = 51. The rows start at 179, below two button rows of 64 + 5 and a
// status line of 36 + 5, so ten of them end at 689 and a gap mark of 24 + 5 at 718, just short of
// kNameTop. Raising one of these sizes can push the rows into the name row.
constexpr float kRowHeight = 46;
constexpr float kGap = 5;
// The name's row sits at the foot of the page, clear of ten board rows and a gap.
constexpr float kNameTop = 736;
constexpr float kStatusHeight = 36;
constexpr const char* kSpanLabels[BoardView::kSpans] = {"Today", "This week", "All time"};
// Index for index the same spans as kSpanLabels and kSpanButtons: a new order in one must be made
// in all three, or a tab would ask for another span's board.
constexpr const char* kSpanNames[BoardView::kSpans] = {"today", "week", "all_time"};
// Button names are single words: the scripted runner presses them by name.
constexpr const char* kSpanButtons[BoardView::kSpans] = {"TabToday", "TabWeek", "TabAllTime"};

// Turns a title into one word for a button name: "Best Run" gives "BestRun". Only the space
// character is dropped.
std::string WithoutBlanks(std::string_view text) {
  std::string word;
  for (const char c : text)
    if (c != ' ') word += c;
  return word;
}

// One of a row of equal buttons across the page.
void ChoiceButton(GameObject& rows, const std::string& name, const std::string& text, int index, int count, float top,
                  bool chosen, std::function<void()> press) {
  GameObject& button = rows.CreateChild(name);
  auto& rect = button.AddComponent<platform::UiRect>();
  // Anchors are fractions of the parent's width, so the buttons stretch with it: with three, index
  // 1 runs from 1/3 to 2/3. The negative width in sizeDelta then takes kGap off that share, half
  // on each side because the pivot is in the middle.
  const float share = 1.0f / static_cast<float>(count);
  rect.anchorMin = {share * static_cast<float>(index), 1};
  rect.anchorMax = {share * static_cast<float>(index + 1), 1};
  rect.pivot = {0.5f, 1};
  rect.anchoredPosition = {0, -top};
  rect.sizeDelta = {-kGap, kButtonHeight};
  auto& image = button.AddComponent<platform::Image>();
  image.color = chosen ? kChosen : kCard;
  image.cornerRadius = 16;
  button.AddComponent<platform::Button>().onClick = std::move(press);
  auto& label = PageParts::Text(button, text, {0.5f, 0.5f}, {0, 0}, {160, 40}, 24, chosen ? kWhite : kDim,
                                TextAlignment::Center);
  label.bold = chosen;
}

// The rank comes from the row, not from its place in the list, so rows below a gap keep their own
// rank. The player's row differs in its object names as well as its colours, so it can be found by
// name.
void BoardRowLine(GameObject& rows, const BoardRow& row, float top) {
  GameObject& line = PageParts::Row(rows, row.me ? "My Row" : "Board Row", top, kRowHeight, row.me ? kMine : kCard);
  const Color ink = row.me ? kInk : kWhite;
  const std::string prefix = row.me ? "My " : "Board ";
  PageParts::NamedText(line, prefix + "Rank", std::to_string(row.rank), {0, 0.5f}, {12, 0}, {80, 40}, 26, ink,
                       TextAlignment::Left).bold = true;
  PageParts::NamedText(line, prefix + "Name", row.name, {0, 0.5f}, {96, 0}, {260, 40}, 24, ink, TextAlignment::Left);
  PageParts::NamedText(line, prefix + "Score", std::to_string(row.score), {1, 0.5f}, {-14, 0}, {140, 40}, 26, ink,
                       TextAlignment::Right).bold = true;
}

std::string StatusOf(const BoardView& view) {
  switch (view.fetch) {
    case BoardView::Fetch::Loading:
      return "Loading…";
    case BoardView::Fetch::Offline:
      return OnlinePages::kOfflineLine;
    case BoardView::Fetch::Shown:
      break;
  }
  // Only a total of exactly 1 is singular; 0 reads "0 players", also when the view counts as shown
  // but holds no listing.
  const int64_t total = view.listing ? view.listing->Total() : 0;
  return std::to_string(total) + (total == 1 ? " player" : " players");
}

// The player's own best from this device, for when the server cannot be asked.
void OwnBest(GameObject& rows, const std::string& boardId, const GameServicesStore& store, float top) {
  GameObject& line = PageParts::Row(rows, "My Row", top, kRowHeight, kMine);
  PageParts::NamedText(line, "My Name", "Your best", {0, 0.5f}, {16, 0}, {260, 40}, 24, kInk, TextAlignment::Left);
  // An empty best is not a best of 0: the first reads "No score yet", the second "0".
  const auto best = store.BestScore(boardId);
  PageParts::NamedText(line, "My Score", best ? std::to_string(*best) : "No score yet", {1, 0.5f}, {-14, 0}, {200, 40},
                       26, kInk, TextAlignment::Right).bold = true;
}

// Takes a fraction, not a percentage: 0.254 gives "25%". lround takes halves away from zero, so
// 0.125 gives "13%", and 0.996 already reads "100%".
std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// "Completed 2027-01-04 · 25% of players", or the goal with how far along it is and how many have it.
std::string AchievementDetail(const GameServicesEntry& entry, const AchievementState& state) {
  const std::string share = Percent(state.completedShare) + " of players";
  // A completedAt that is not empty is what marks completion. Ten characters keep the date of a
  // timestamp that starts YYYY-MM-DD; a shorter text is shown whole.
  if (!state.completedAt.empty()) return "Completed " + state.completedAt.substr(0, 10) + " · " + share;
  std::string detail = std::string(entry.description);
  // Progress runs on a scale up to kComplete and is divided down to the fraction Percent wants. No
  // progress adds nothing, rather than "0% done".
  if (state.progress > 0) detail += " · " + Percent(state.progress / GameServicesStore::kComplete) + " done";
  return detail + " · " + share;
}

void AchievementLine(GameObject& rows, const GameServicesEntry& entry, bool complete, const std::string& detail,
                     float top) {
  GameObject& line = PageParts::Row(rows, "Achievement Row", top, kRowHeight + 4, complete ? kCard : kLocked);
  const Color ink = complete ? kWhite : kDim;
  PageParts::NamedText(line, "Achievement Title", std::string(entry.title), {0, 1}, {14, -3}, {460, 28}, 21,
                       complete ? kGold : ink, TextAlignment::Left).bold = true;
  PageParts::NamedText(line, "Achievement Detail", detail, {0, 0}, {14, 3}, {460, 24}, 17, ink, TextAlignment::Left);
}

// Draws nothing while the name is unknown, unless the player is already typing; a refusal is then
// left out as well. Editing swaps the text, the object names, the button's label and its callback
// together, so SaveNameButton is the one that saves.
void NameLine(GameObject& rows, const NameView& name, const OnlinePages::BoardActions& actions) {
  if (name.name.empty() && !name.editing) return;
  GameObject& line = PageParts::Row(rows, "Name Row", kNameTop, kButtonHeight, kCard);
  const std::string shown = name.editing ? name.text + "|" : name.name;
  PageParts::NamedText(line, name.editing ? "Name Entry" : "Name Shown", shown, {0, 0.5f}, {16, 0}, {330, 44}, 24,
                       kWhite, TextAlignment::Left);
  GameObject& button = line.CreateChild(name.editing ? "SaveNameButton" : "ChangeNameButton");
  button.AddComponent<platform::UiRect>().Anchor({1, 0.5f}, {-8, 0}, {130, 52});
  auto& image = button.AddComponent<platform::Image>();
  image.color = kChosen;
  image.cornerRadius = 14;
  button.AddComponent<platform::Button>().onClick = name.editing ? actions.saveName : actions.changeName;
  PageParts::Text(button, name.editing ? "OK" : "Rename", {0.5f, 0.5f}, {0, 0}, {130, 40}, 22, kWhite,
                  TextAlignment::Center).bold = true;
  // Hung under `rows` and not under the name row, because it stands above it: from 736 - 30 = 706
  // down to 734.
  if (!name.refusal.empty())
    PageParts::NamedText(rows, "Name Refusal", name.refusal, {0.5f, 1}, {0, -(kNameTop - 30)}, {500, 28}, 19, kGold,
                         TextAlignment::Center);
}

}  // namespace

// The index is not checked: `span` must be from 0 to BoardView::kSpans - 1.
const char* OnlinePages::SpanName(int span) { return kSpanNames[span]; }

void OnlinePages::Board(GameObject& rows, const BoardView& view, const NameView& name, const GameServicesStore& store,
                        const BoardActions& actions) {
  // Stands at a fixed height, so it takes no part in `top`, and is drawn whatever became of the
  // fetch.
  NameLine(rows, name, actions);
  const auto boards = GameServicesCatalogue::Leaderboards();
  const int boardCount = static_cast<int>(boards.size());
  // The callbacks copy `actions` and the index, since a press comes after this call has returned,
  // when references to them would dangle.
  for (int board = 0; board < boardCount; ++board)
    ChoiceButton(rows, "Board" + WithoutBlanks(boards[static_cast<std::size_t>(board)].title),
                 std::string(boards[static_cast<std::size_t>(board)].title), board, boardCount, 0, board == view.board,
                 [actions, board] { actions.chooseBoard(board); });
  float top = kButtonHeight + kGap;
  for (int span = 0; span < BoardView::kSpans; ++span)
    ChoiceButton(rows, kSpanButtons[span], kSpanLabels[span], span, BoardView::kSpans, top,
                 span == view.span, [actions, span] { actions.chooseSpan(span); });
  top += kButtonHeight + kGap;
  PageParts::NamedText(rows, "Board Status", StatusOf(view), {0.5f, 1}, {0, -top}, {480, kStatusHeight}, 22,
                       view.fetch == BoardView::Fetch::Offline ? kGold : kDim, TextAlignment::Center);
  top += kStatusHeight + kGap;
  // While loading, the space below the status stays empty. Offline it holds the player's own best,
  // and view.board must then be a valid index into the catalogue.
  if (view.fetch != BoardView::Fetch::Shown || !view.listing) {
    if (view.fetch == BoardView::Fetch::Offline) OwnBest(rows, boards[static_cast<std::size_t>(view.board)].id.Value(), store, top);
    return;
  }
  const auto& listed = view.listing->Rows();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    BoardRowLine(rows, listed[i], top);
    top += kRowHeight + kGap;
    // GapAfter counts from 0: a value of 6 puts the mark between the seventh and eighth rows and
    // moves the rest down by 29.
    if (view.listing->GapAfter() == i) {
      PageParts::NamedText(rows, "Board Gap", "···", {0.5f, 1}, {0, -top}, {200, 24}, 22, kDim, TextAlignment::Center);
      top += 24 + kGap;
    }
  }
}

void OnlinePages::Achievements(GameObject& rows, const std::optional<AchievementListing>& listing,
                               const GameServicesStore& store) {
  float top = 0;
  PageParts::NamedText(rows, "Achievements Status", listing ? "Shares of all players" : kOfflineLine, {0.5f, 1},
                       {0, 0}, {480, kStatusHeight}, 20, listing ? kDim : kGold, TextAlignment::Center);
  top += kStatusHeight;
  // Walks the catalogue and not the listing, so the lines and their order are the same online and
  // offline.
  for (const GameServicesEntry& entry : GameServicesCatalogue::Achievements()) {
    const std::string id = entry.id.Value();
    const std::optional<AchievementState> state = listing ? listing->Of(id) : std::nullopt;
    // The listing's word goes before the record's where it knows the achievement. Otherwise the
    // record on this device decides, and the detail is the bare description.
    const bool complete = state ? !state->completedAt.empty() : store.IsUnlocked(id);
    const std::string detail = state ? AchievementDetail(entry, *state) : std::string(entry.description);
    AchievementLine(rows, entry, complete, detail, top);
    // Lines are 50 high with 4 between them, so they stand at 36, 90, 144 and so on.
    top += kRowHeight + 4 + 4;
  }
}
