#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/level_table_file.h"
#include "fixtures/main_scene_fixture.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "powers/power_pickup.h"
#include "powers/rocket_fire_power.h"
#include "ui/ads_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/power_timer.h"
#include "ui/rate_us_panel.h"

namespace {

// The pickups show up where the score and the life decide, so a script cannot know where to
// shoot; this player can. It plays a level whose table grants every power, shoots at pickups
// first, lets the viruses reach the character until its life is low enough for the health
// pickup, goes on to the next level after a pass (the later levels grant every power too), and
// records each power once it has started in play.
class PowersInPlayTest : public fixtures::MainSceneTest {
 protected:
  static constexpr float kLowLife = 40;

  // The first level of the shipped table that grants each of the eight powers at least once.
  static std::optional<int> LevelWithEveryPower() {
    auto levels = LevelTableFile::Load(std::filesystem::path(PILLSTORM_ASSET_DIR) / "levels.json");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const Level_Data& l = levels[i].data;
      if (l.thundPowerHowManyTimes > 0 && l.bombPowerHowManyTimes > 0 && l.speedSlowPowerHowManyTimes > 0 &&
          l.shiedPowerHowManyTimes > 0 && l.shootPowerHowManyTimes > 0 && l.toxicPowerHowManyTimes > 0 &&
          l.playerHPowerHowManyTimes > 0 && l.rocketPowerHowManyTimes > 0)
        return static_cast<int>(i);
    }
    return std::nullopt;
  }

  // How each power shows that it started: a countdown badge with its picture, or what it does.
  std::map<std::string, std::function<bool()>> Signs() {
    std::map<std::string, std::function<bool()>> signs;
    for (const char* badge : {"Thund", "Shied", "Shoot", "Toxic", "SpeedSlow", "PlayerHealthIncrease"})
      signs[badge] = [this, badge] { return BadgeShown(badge); };
    signs["Bomb"] = [] { return platform::Log::Contains("Bomb Pickup=========================================="); };
    signs["Rocket"] = [this] { return Live<RocketFirePower>() != nullptr; };
    return signs;
  }

  bool BadgeShown(const std::string& power) {
    const auto& icons = registry().powerManager->badgeIcons;
    auto icon = icons.find(power);
    if (icon == icons.end()) return false;
    for (const auto& object : engine.world().objects()) {
      if (!object->IsAlive() || object->IsTemplate() || object->IsBeingDestroyed()) continue;
      const PowerTimer* timer = object->GetComponent<PowerTimer>();
      if (timer != nullptr && timer->iconImg && timer->iconImg->texture == icon->second) return true;
    }
    return false;
  }

  template <class Kind>
  Kind* Live() {
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && !object->IsTemplate() && !object->IsBeingDestroyed() && object->activeInHierarchy())
        if (auto* found = object->GetComponent<Kind>()) return found;
    return nullptr;
  }

  // Where to shoot now: a pickup, else the nearest virus, or straight away from it while the
  // character should still take hits.
  std::optional<platform::Vector3> Aim(bool wantHits) {
    if (auto* pickup = Live<PowerPickup>()) return pickup->transform().position();
    std::optional<platform::Vector3> nearest;
    float best = std::numeric_limits<float>::max();
    for (Enemy* virus : LiveViruses()) {
      const platform::Vector3 at = virus->transform().position();
      if (float distance = glm::length(platform::Vector3{at.x, 0, at.z}); distance < best) best = distance, nearest = at;
    }
    if (nearest && wantHits) return platform::Vector3{-nearest->x, 0, -nearest->z};
    return nearest;
  }

  // From the level-passed panel through the next level's menu into its game.
  void PlayTheNextLevel() {
    if (registry().rateUsPanel->rateUsCanvas->enabled()) PressButton("RateLaterButton");
    PressButton("NextButton");
    ASSERT_TRUE(RunUntil([] { return ScriptManger::instance && ScriptManger::instance->mainPanel->mainCanvas->enabled(); }, 5));
    Frames(2);
    PressButton("PlayButton");
  }
};

TEST_F(PowersInPlayTest, EveryPowerIsCollectedAndStartsInPlay) {
  auto level = LevelWithEveryPower();
  ASSERT_TRUE(level) << "no level grants all eight powers";
  platform::Prefs::SetInt("CurrentLevel", *level);
  Boot();
  PressButton("PlayButton");
  auto signs = Signs();
  std::map<std::string, bool> seen;
  for (double t = 0; t < 240 && seen.size() < signs.size(); t += 0.3) {
    // Each main scene has its own registry.
    ScriptManger& r = registry();
    ASSERT_FALSE(r.adsPanel->adsCanvas->enabled()) << "lost with " << r.player->playerLife << " life";
    if (r.gameWinPanel->gameWinCanvas->enabled()) {
      PlayTheNextLevel();
      continue;
    }
    const bool wantHits = !seen.contains("PlayerHealthIncrease") && r.player->playerLife > kLowLife;
    if (auto target = Aim(wantHits)) TapFloor({target->x, 0, target->z});
    for (double waited = 2 * kFrame; waited < 0.3; waited += kFrame) {
      engine.RunFrame(kFrame);
      for (auto& [power, shows] : signs)
        if (!seen.contains(power) && shows()) seen[power] = true;
    }
  }
  for (const auto& [power, shows] : signs) EXPECT_TRUE(seen.contains(power)) << power << " never started";
}

}  // namespace
