// The shipped game as a player sees it. Every power: its pickup lying in the arena, the tablets
// that take it, the badge that counts its run down under the heads-up strip and what it does to
// the scene while it runs. Then the panels that end or interrupt a game. With
// PILLSTORM_TEST_SHOTS set, each of these moments is also a picture.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "player/tablet.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"
#include "powers/rocket_fire_power.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/pause_panel.h"
#include "ui/rate_us_panel.h"
#include "ui/power_timer.h"
#include "viruses/enemy.h"
#include "viruses/toxic_throw.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vector3;

// Between the character and where the viruses come in: the tablets cross it on their way.
constexpr Vector3 kPickupSpot{-2.6f, 0, 1.3f};
// A tablet leaves the muzzle at this speed unless speed slow has weakened the launch.
constexpr float kTabletSpeed = 16;
constexpr float kSlowDivisor = 2.5f;

bool Present(const GameObject& object) { return object.IsAlive() && !object.IsBeingDestroyed(); }
bool Present(const Handle<GameObject>& object) { return object.Get() != nullptr && Present(*object); }
bool Visible(const Handle<platform::Canvas>& canvas) { return canvas && canvas->enabled(); }

class ShowcaseTest : public fixtures::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    // A table case's name holds a '/', which turns into a folder in the picture's path.
    const char* folder = std::getenv("PILLSTORM_TEST_SHOTS");
    if (folder == nullptr) return;
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories((std::filesystem::path(folder) / test).parent_path());
  }

  // The menu, the play button, and the first viruses on their way in.
  void StartPlaying() {
    Boot();
    PressButton("PlayButton");
    ASSERT_TRUE(RunUntil([&] { return LiveViruses().size() >= 2; }, 10)) << "no viruses came";
  }

  PowerManager& powers() { return *registry().powerManager; }
  Player& player() { return *registry().player; }

  template <class T>
  std::vector<T*> LiveCopies() {
    std::vector<T*> found;
    for (const auto& object : engine.world().objects())
      if (Present(*object) && !object->IsTemplate() && object->activeInHierarchy())
        if (T* component = object->GetComponent<T>()) found.push_back(component);
    return found;
  }

  GameObject& Place(const Handle<GameObject>& prefab, Vector3 at) {
    return platform::Instantiate(*prefab, at, prefab->transform().rotation());
  }

  // Aims the character at the pickup and lets its tablets take it. Remembers the viruses that
  // were there on the frame before, and the score, force and life of that moment.
  bool ShootDown(GameObject& pickup) {
    Handle<GameObject> target = &pickup;
    TapFloor(pickup.transform().position());
    return RunUntil(
        [&] {
          if (!Present(target)) return true;
          RememberTheMoment();
          return false;
        },
        6);
  }

  void RememberTheMoment() {
    present_.clear();
    pointsPresent_ = 0;
    for (Enemy* virus : LiveViruses()) {
      present_.push_back(&virus->gameObject());
      pointsPresent_ += static_cast<float>(virus->points);
    }
    scoreBefore_ = player().totalPoints;
    forceBefore_ = player().force;
    newestTablet_ = NewestTablet();
  }

  uint64_t NewestTablet() {
    uint64_t newest = 0;
    for (Tablet* tablet : LiveCopies<Tablet>()) newest = std::max(newest, tablet->gameObject().creationOrder());
    return newest;
  }

  // The tablets that appeared since the last call, oldest first.
  std::vector<GameObject*> NewTablets() {
    std::vector<GameObject*> fresh;
    for (Tablet* tablet : LiveCopies<Tablet>())
      if (tablet->gameObject().creationOrder() > newestTablet_) fresh.push_back(&tablet->gameObject());
    for (GameObject* tablet : fresh) newestTablet_ = std::max(newestTablet_, tablet->creationOrder());
    return fresh;
  }

  // The badges under the heads-up strip.
  std::vector<PowerTimer*> Badges() {
    std::vector<PowerTimer*> shown;
    for (platform::Transform* child : registry().levelFillBarPanel->powerTimerParent->transform().children())
      if (Present(child->gameObject()))
        if (auto* badge = child->gameObject().GetComponent<PowerTimer>()) shown.push_back(badge);
    return shown;
  }

  // A button of that name on a shown panel (several panels have a "HomeButton").
  bool ShowsButton(const std::string& name) {
    for (const auto& object : engine.world().objects())
      if (Present(*object) && object->name == name && object->GetComponent<platform::Button>() != nullptr &&
          platform::UiSystem::IsVisible(*object))
        return true;
    return false;
  }

  std::optional<platform::Rect> OnScreen(const GameObject& element) {
    return platform::UiSystem::ScreenRect(element, kScreen);
  }

  float HorizontalDistance(Vector3 a, Vector3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  // The scene effects, named by the table of cases below; true when the effect shows.
 public:
  bool CoatsOnEveryVirusPresent() {
    int coated = 0;
    for (const Handle<GameObject>& virus : present_) {
      if (!Present(virus)) continue;
      const Handle<GameObject>& coat = virus->GetComponent<Enemy>()->thundPowerGO;
      if (!Present(coat) || coat->transform().parent() != &virus->transform()) return false;
      ++coated;
    }
    return coated > 0;
  }

  bool EveryVirusPresentBlownUp() {
    for (const Handle<GameObject>& virus : present_)
      if (Present(virus)) return false;
    return !present_.empty() && player().totalPoints >= scoreBefore_ + pointsPresent_;
  }

  bool RocketsRisingAtEveryVirus() {
    std::vector<RocketFirePower*> rockets = LiveCopies<RocketFirePower>();
    int targeted = 0;
    for (const Handle<GameObject>& virus : present_) {
      if (!Present(virus)) continue;
      RocketFirePower* rocket = virus->GetComponent<Enemy>()->rocketFirePower.Get();
      if (rocket == nullptr || !Present(rocket->gameObject())) return false;
      ++targeted;
    }
    if (targeted == 0 || rockets.size() != static_cast<std::size_t>(targeted)) return false;
    // Wait until they are well up their arcs, where the picture shows them.
    const float centre = player().playerCenterPostion->transform().position().y;
    for (RocketFirePower* rocket : rockets)
      if (rocket->transform().position().y < centre + 2.5f) return false;
    return true;
  }

  bool RocketsStruckTheirTargets() {
    return RunUntil(
        [&] {
          for (const Handle<GameObject>& virus : present_)
            if (Present(virus)) return false;
          return LiveCopies<RocketFirePower>().empty() && player().totalPoints >= scoreBefore_ + pointsPresent_;
        },
        4);
  }

  bool CoatAroundTheCharacter() {
    const Handle<GameObject>& coat = powers().shieldCoatObj;
    return Present(coat) && coat->tag == "Shield" &&
           HorizontalDistance(coat->transform().position(), player().transform().position()) < 0.3f;
  }

  // Two tablets in one shot, one from each muzzle.
  bool TwoTabletsAShot() {
    return RunUntil(
        [&] {
          std::vector<GameObject*> shot = NewTablets();
          if (shot.size() != 2) return false;
          const float apart = glm::length(shot[0]->transform().position() - shot[1]->transform().position());
          return apart > 0.3f && apart < 0.8f;
        },
        2);
  }

  bool SlowerTablets() {
    if (std::abs(player().force - forceBefore_ / kSlowDivisor) > 1e-3f) return false;
    std::vector<GameObject*> shot;
    if (!RunUntil([&] { return !(shot = NewTablets()).empty(); }, 2)) return false;
    Handle<GameObject> tablet = shot.front();
    const Vector3 from = tablet->transform().position();
    Frames(6);
    if (!Present(tablet)) return false;
    const float speed = glm::length(tablet->transform().position() - from) / static_cast<float>(6 * kFrame);
    return std::abs(speed - kTabletSpeed / kSlowDivisor) < 1.0f;
  }

  bool HealingAroundTheCharacter() {
    const std::string effect = powers().healthPartical->name;
    for (const auto& object : engine.world().objects())
      if (Present(*object) && !object->IsTemplate() && object->name == effect)
        return HorizontalDistance(object->transform().position(), player().transform().position()) < 0.3f &&
               player().playerLife > lifeBeforeHealing_;
    return false;
  }

  bool ToxicBlobThrownByAStillVirus() {
    return RunUntil(
        [&] {
          if (LiveCopies<ToxicThrow>().empty()) return false;
          for (Enemy* virus : LiveViruses())
            if (virus->ownIndex == powers().random) return !virus->isFollow;
          return false;
        },
        static_cast<double>(powers().toxicPowerTimer));
  }

  // A character that has taken hits, so the healing has something to restore.
  void WoundTheCharacter() { player().playerLife = lifeBeforeHealing_; }

 protected:
  std::vector<Handle<GameObject>> present_;
  float pointsPresent_ = 0;
  float scoreBefore_ = 0;
  float forceBefore_ = 0;
  float lifeBeforeHealing_ = 30;
  uint64_t newestTablet_ = 0;
};

using EffectShows = bool (ShowcaseTest::*)();

struct Moment {
  const char* shot;
  EffectShows shows;
  bool waitsItself;  // the check runs the scene itself rather than being polled
  int framesBeforeShot = 0;  // for bursts and tablets to come out where the picture shows them
};

struct PowerCase {
  const char* name;
  PowerKind power;
  std::vector<Moment> moments;
  void (ShowcaseTest::*prepare)();
};

class PowerRunTest : public ShowcaseTest, public testing::WithParamInterface<PowerCase> {};

// The seconds the badge shows; 0 once it is gone.
int SecondsShown(const std::vector<PowerTimer*>& badges) {
  return badges.empty() ? 0 : std::stoi(badges.front()->timerTxt->text);
}

TEST_P(PowerRunTest, ShowsItsBadgeAndItsEffectWhileItRuns) {
  const PowerCase& power = GetParam();
  const PowerRow& row = PowerRowOf(power.power);
  StartPlaying();
  if (power.prepare != nullptr) (this->*power.prepare)();
  GameObject& pickup = Place(powers().*row.pickupTemplate, kPickupSpot);
  Frames(20);
  Shot("lying");
  ASSERT_TRUE(ShootDown(pickup)) << "the tablets never took the pickup";
  const int32_t seconds = powers().*row.runLength;

  std::vector<PowerTimer*> badges = Badges();
  if (!row.showsBadge) {
    EXPECT_TRUE(badges.empty()) << "this power shows no badge";
  } else {
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]->timerTxt->text, std::to_string(seconds));
    EXPECT_EQ(badges[0]->iconImg->texture, powers().badgeIcons.at(row.name()));
    const auto badge = OnScreen(badges[0]->gameObject());
    const auto scoreBar = OnScreen(registry().levelFillBarPanel->levelFill->gameObject());
    ASSERT_TRUE(badge && scoreBar);
    EXPECT_GE(badge->min.x, 0);
    EXPECT_LE(badge->max.x, kScreen.x);
    EXPECT_LT(badge->max.y, scoreBar->min.y) << "the badge sits under the score bar";
    EXPECT_GT(badge->min.y, kScreen.y / 2) << "and stays in the top half, clear of the play";
  }

  for (const Moment& moment : power.moments) {
    SCOPED_TRACE(moment.shot);
    const bool shown = moment.waitsItself ? (this->*moment.shows)() : RunUntil([&] { return (this->*moment.shows)(); }, 3);
    ASSERT_TRUE(shown) << "the effect never showed";
    Frames(moment.framesBeforeShot);
    Shot(moment.shot);
  }

  if (!row.showsBadge) return;
  // A second later the badge shows one second less, and it goes with the run.
  const int left = SecondsShown(Badges());
  ASSERT_GT(left, 0);
  Frames(static_cast<int>(std::lround(1.0 / kFrame)));
  EXPECT_EQ(SecondsShown(Badges()), left - 1);
  EXPECT_TRUE(RunUntil([&] { return Badges().empty(); }, left)) << "the badge outlived its run";
}

PowerCase Case(const char* name, PowerKind power, std::vector<Moment> moments, void (ShowcaseTest::*prepare)() = nullptr) {
  return {name, power, std::move(moments), prepare};
}

using T = ShowcaseTest;
using P = PowerKind;

INSTANTIATE_TEST_SUITE_P(
    EveryPower, PowerRunTest,
    testing::Values(
        Case("Thunder", P::Thund, {{"coats", &T::CoatsOnEveryVirusPresent, false}}),
        Case("Bomb", P::Bomb, {{"blast", &T::EveryVirusPresentBlownUp, false, 6}}),
        Case("Rocket", P::Rocket,
             {{"flight", &T::RocketsRisingAtEveryVirus, false}, {"strike", &T::RocketsStruckTheirTargets, true, 3}}),
        Case("Shield", P::Shied, {{"coat", &T::CoatAroundTheCharacter, false}}),
        Case("Shoot", P::Shoot, {{"double", &T::TwoTabletsAShot, true, 8}}),
        Case("SpeedSlow", P::SpeedSlow, {{"slow", &T::SlowerTablets, true}}),
        Case("Health", P::PlayerHealth, {{"healing", &T::HealingAroundTheCharacter, false}}, &T::WoundTheCharacter),
        Case("Toxic", P::Toxic, {{"blob", &T::ToxicBlobThrownByAStillVirus, true}})),
    [](const testing::TestParamInfo<PowerCase>& power) { return std::string(power.param.name); });

// All eight lying at once, as a late level can show them: each where it was put, in view, each
// good one in a ring of its own colour, the two hazards in caution tape that no good one wears.
TEST_F(ShowcaseTest, TheEightPickupsLieInViewAndLookApart) {
  StartPlaying();
  const auto& table = PowerTable();
  const auto hazard = [&](std::size_t i) { return table[i].hazard; };
  std::vector<Handle<GameObject>> placed;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const float row = i < 4 ? -2.2f : -4.4f;
    const float column = -2.4f + 1.6f * static_cast<float>(i % 4);
    placed.push_back(&Place(powers().*table[i].pickupTemplate, {row, 0, column}));
  }
  // Aim away from them so no tablet takes one before the picture.
  TapFloor({2, 0, 0});
  Frames(30);
  Shot("pickups");

  const auto firstColour = [](const GameObject& root, const std::string& partName) {
    for (auto* renderer : root.GetComponentsInChildren<platform::MeshRenderer>())
      if (renderer->gameObject().name == partName) return std::optional(renderer->material->color());
    return std::optional<platform::Color>();
  };
  const auto apart = [](platform::Color a, platform::Color b) {
    return glm::length(glm::vec3(a.r - b.r, a.g - b.g, a.b - b.b));
  };
  std::vector<platform::Color> rings;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Handle<GameObject>& pickup = placed[i];
    ASSERT_TRUE(Present(pickup)) << "a tablet took a pickup meant for the picture";
    const Vector3 screen = platform::Camera::Main()->WorldToScreenPoint(pickup->transform().position(), kScreen);
    EXPECT_TRUE(screen.x > 0 && screen.x < kScreen.x && screen.y > 0 && screen.y < kScreen.y) << pickup->name;
    EXPECT_EQ(firstColour(*pickup, "Warning Stripe").has_value(), hazard(i)) << pickup->name;
    auto ring = firstColour(*pickup, "Ring");
    ASSERT_TRUE(ring) << pickup->name;
    rings.push_back(*ring);
  }
  for (std::size_t a = 0; a < placed.size(); ++a)
    for (std::size_t b = a + 1; b < placed.size(); ++b) {
      if (hazard(a) && hazard(b)) continue;
      EXPECT_GT(apart(rings[a], rings[b]), 0.15f) << placed[a]->name << " and " << placed[b]->name << " share a ring";
    }
}

// The end of a lost game: the revive offer with its countdown, and once that runs out the
// game-over panel with the score.
TEST_F(ShowcaseTest, ALossOffersAReviveAndThenShowsTheGameOverPanel) {
  StartPlaying();
  ScriptManger& r = registry();
  // Turned away from the viruses, one touch left in it.
  TapFloor({3, 0, 0});
  player().playerLife = 25;
  ASSERT_TRUE(RunUntil([&] { return Visible(r.adsPanel->adsCanvas); }, 30)) << "no virus ever reached the character";
  Frames(30);
  Shot("revive");
  EXPECT_TRUE(ShowsButton("WatchVideoButton"));
  EXPECT_FALSE(Visible(r.gameOverPanel->gameOverCanvas));

  ASSERT_TRUE(RunUntil([&] { return Visible(r.gameOverPanel->gameOverCanvas); }, 11)) << "the offer never ran out";
  Frames(30);
  Shot("over");
  EXPECT_FALSE(Visible(r.adsPanel->adsCanvas));
  EXPECT_EQ(r.gameOverPanel->getScoreTxt->text, std::to_string(static_cast<int>(player().totalPoints)));
  EXPECT_TRUE(ShowsButton("HomeButton"));
}

// A passed level: the level-passed panel, and over it the rate-us pop-up on the installation's
// second pass only.
struct PassCase {
  const char* name;
  int passesBefore;
  bool asksForARating;
};

class LevelPassTest : public ShowcaseTest, public testing::WithParamInterface<PassCase> {};

TEST_P(LevelPassTest, ShowsThePassedPanelAndAsksForARatingOnTheSecondPass) {
  const PassCase& pass = GetParam();
  platform::Prefs::SetInt("RateUs", pass.passesBefore);
  StartPlaying();
  ScriptManger& r = registry();
  // One kill short of the target.
  player().totalPoints = static_cast<float>(player().targetPoints - 1);
  for (int round = 0; round < 10 && !Visible(r.gameWinPanel->gameWinCanvas); ++round) PlayAimingAtViruses(2);
  ASSERT_TRUE(Visible(r.gameWinPanel->gameWinCanvas));
  Frames(60);
  Shot("panel");
  EXPECT_EQ(Visible(r.rateUsPanel->rateUsCanvas), pass.asksForARating);
  EXPECT_EQ(ShowsButton("RateButton"), pass.asksForARating);
  EXPECT_FALSE(Visible(r.levelFillBarPanel->levelFillBarCanvas));
}

INSTANTIATE_TEST_SUITE_P(EveryPass, LevelPassTest,
                         testing::Values(PassCase{"FirstPass", 0, false}, PassCase{"SecondPass", 1, true},
                                         PassCase{"ThirdPass", 2, false}),
                         [](const testing::TestParamInfo<PassCase>& pass) { return std::string(pass.param.name); });

TEST_F(ShowcaseTest, ThePauseButtonStopsAGameBehindThePausePanel) {
  StartPlaying();
  ScriptManger& r = registry();
  PlayAimingAtViruses(2);
  PressButton("PauseButton");
  Shot("pause");
  EXPECT_TRUE(Visible(r.pausePanel->mainCanvas));
  EXPECT_FALSE(Visible(r.levelFillBarPanel->levelFillBarCanvas));
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  EXPECT_TRUE(ShowsButton("ResumeButton"));
}

// A busy moment: three powers running at once, a pickup lying, the bot at work. Their badges
// stand side by side under the strip, none over another.
TEST_F(ShowcaseTest, ABusyMomentShowsEveryRunningBadgeSideBySide) {
  Boot();
  Shot("menu");
  PressButton("PlayButton");
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().size() >= 3; }, 10));
  powers().Thund_Create();
  powers().Shoot();
  powers().Player_Health();
  Place(powers().rocketPowerPrefab, {-4.4f, 0, -2.2f});
  PlayAimingAtViruses(1.2);
  Shot("busy");

  std::vector<PowerTimer*> badges = Badges();
  ASSERT_EQ(badges.size(), 3u);
  std::vector<platform::Rect> rects;
  for (PowerTimer* badge : badges) rects.push_back(*OnScreen(badge->gameObject()));
  for (std::size_t a = 0; a < rects.size(); ++a)
    for (std::size_t b = a + 1; b < rects.size(); ++b)
      EXPECT_TRUE(rects[a].max.x <= rects[b].min.x || rects[b].max.x <= rects[a].min.x) << "badges " << a << " and " << b << " overlap";
  for (const platform::Rect& rect : rects) EXPECT_TRUE(rect.min.x >= 0 && rect.max.x <= kScreen.x);
}

}  // namespace
