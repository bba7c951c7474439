// The shipped levels as they were designed: a gentle first level, no level easier than the one
// before it, life labels that count the hits a virus really takes, and a spawner that presses
// harder level by level without ever sending viruses faster than the character can clear them.
// Read from the game as it boots, so the small kinds' own damage comes from their templates.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/level_data.h"
#include "fixtures/main_scene_fixture.h"
#include "flow/game_controller.h"
#include "viruses/enemy.h"

namespace {

struct Kind {
  const char* name;
  platform::Handle<Enemy> GameController::*templ;
  float Level_Data::*speed;
  float Level_Data::*damage;  // nullptr: the kind keeps its template's damage
};

const Kind kKinds[] = {
    {"oneBigSilver", &GameController::oneBigSilver, &Level_Data::oneBigSilverSpeed, &Level_Data::oneBigSilverDamage},
    {"oneSmallSilver", &GameController::oneSmallSilver, &Level_Data::oneSmallSilverSpeed, nullptr},
    {"oneBigSky", &GameController::oneBigSky, &Level_Data::oneBigSkySpeed, &Level_Data::oneBigSkyDamage},
    {"oneSmallSky", &GameController::oneSmallSky, &Level_Data::oneSmallSkySpeed, nullptr},
    {"twoBigGreen", &GameController::twoBigGreen, &Level_Data::twoBigGreenSpeed, &Level_Data::twoBigGreenDamage},
    {"twoSmallGreen", &GameController::twoSmallGreen, &Level_Data::twoSmallGreenSpeed, nullptr},
    {"twoBigPink", &GameController::twoBigPink, &Level_Data::twoBigPinkSpeed, &Level_Data::twoBigPinkDamage},
    {"twoSmallPink", &GameController::twoSmallPink, &Level_Data::twoSmallPinkSpeed, nullptr},
    {"twoBigSky", &GameController::twoBigSky, &Level_Data::twoBigSkySpeed, &Level_Data::twoBigSkyDamage},
    {"twoSmallSky", &GameController::twoSmallSky, &Level_Data::twoSmallSkySpeed, nullptr},
};

const int32_t Level_Data::*const kHazards[] = {&Level_Data::speedSlowPowerHowManyTimes,
                                                &Level_Data::toxicPowerHowManyTimes,
                                                &Level_Data::enemySpeedFastHowManyTimes};

// Tablets it takes to bring `life` to nothing, struck one at a time as the game strikes.
int HitsToKill(float life, float damage) {
  int hits = 0;
  for (; life > 0 && hits < 1000; ++hits) life -= damage;
  return hits;
}

class LevelDesignTest : public fixtures::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Boot();
    ASSERT_GE(levels().size(), 2u);
  }

  const GameController& controller() { return *registry().gameController; }
  const std::vector<Level_Data>& levels() { return controller().level_Datas; }
  const Enemy& Template(const Kind& kind) { return *(controller().*kind.templ); }

  float Damage(const Level_Data& level, const Kind& kind) {
    return kind.damage != nullptr ? level.*kind.damage : Template(kind).damageRate;
  }
  int Hits(const Level_Data& level, const Kind& kind) { return HitsToKill(Template(kind).life, Damage(level, kind)); }

  bool Spawns(const Level_Data& level, const Kind& kind) {
    const platform::Handle<Enemy>& templ = controller().*kind.templ;
    return std::any_of(level.virus.begin(), level.virus.end(),
                       [&](const platform::Handle<Enemy>& v) { return v.Get() == templ.Get(); });
  }

  // Seconds the character needs to clear an average virus of the level over the seconds between
  // two spawns: above 1, viruses would pile up however well it aims.
  double SpawnPressure(const Level_Data& level) {
    double hits = 0;
    int kinds = 0;
    for (const Kind& kind : kKinds)
      if (Spawns(level, kind)) hits += Hits(level, kind), ++kinds;
    return level.fireRatePlayer * hits / kinds / level.enemiesGenerateTime;
  }
};

TEST_F(LevelDesignTest, TheFirstLevelIsGentle) {
  const Level_Data& first = levels().front();
  EXPECT_LE(first.generateConcurrentEnemies, 3);
  for (auto hazard : kHazards) EXPECT_EQ(first.*hazard, 0);
  for (const Kind& kind : kKinds) {
    if (!Spawns(first, kind)) continue;
    EXPECT_LE(Hits(first, kind), 3) << kind.name;
  }
}

TEST_F(LevelDesignTest, NoLevelIsEasierThanTheOneBefore) {
  using Step = std::function<bool(const Level_Data& before, const Level_Data& after)>;
  auto everyKind = [](std::function<bool(const Kind&)> holds) {
    return std::all_of(std::begin(kKinds), std::end(kKinds), holds);
  };
  const struct {
    const char* what;
    Step holds;
  } kRules[] = {
      {"target", [](auto& b, auto& a) { return a.totalPointsAchieve >= b.totalPointsAchieve; }},
      {"viruses at once", [](auto& b, auto& a) { return a.generateConcurrentEnemies >= b.generateConcurrentEnemies; }},
      {"time between shots", [](auto& b, auto& a) { return a.fireRatePlayer >= b.fireRatePlayer; }},
      {"speed of each kind",
       [&](auto& b, auto& a) { return everyKind([&](const Kind& k) { return a.*k.speed >= b.*k.speed; }); }},
      {"hits each kind takes",
       [&](auto& b, auto& a) { return everyKind([&](const Kind& k) { return Hits(a, k) >= Hits(b, k); }); }},
      {"kinds that spawn",
       [&](auto& b, auto& a) { return everyKind([&](const Kind& k) { return !Spawns(b, k) || Spawns(a, k); }); }},
      {"hazard counts", [](auto& b, auto& a) {
         return std::all_of(std::begin(kHazards), std::end(kHazards), [&](auto h) { return a.*h >= b.*h; });
       }},
  };
  for (std::size_t i = 1; i < levels().size(); ++i)
    for (const auto& rule : kRules)
      EXPECT_TRUE(rule.holds(levels()[i - 1], levels()[i])) << rule.what << " falls at level " << i + 1;
}

TEST_F(LevelDesignTest, EveryLifeLabelCountsTheHitsAVirusReallyTakes) {
  for (std::size_t i = 0; i < levels().size(); ++i)
    for (const Kind& kind : kKinds) {
      // The label promises 100 / trunc(damage) hits.
      const int promised = 100 / static_cast<int>(Damage(levels()[i], kind));
      EXPECT_EQ(promised, Hits(levels()[i], kind)) << kind.name << " at level " << i + 1;
    }
}

TEST_F(LevelDesignTest, SpawnPressureRisesEveryLevelAndNeverOutrunsTheCharacter) {
  for (std::size_t i = 0; i < levels().size(); ++i) {
    EXPECT_LT(SpawnPressure(levels()[i]), 1.0) << "level " << i + 1;
    if (i > 0) {
      EXPECT_GT(SpawnPressure(levels()[i]), SpawnPressure(levels()[i - 1])) << "level " << i + 1;
    }
  }
}

TEST_F(LevelDesignTest, TheLastLevelSpawnsEveryKind) {
  for (const Kind& kind : kKinds) EXPECT_TRUE(Spawns(levels().back(), kind)) << kind.name;
}

}  // namespace
