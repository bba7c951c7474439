/*
 * Runs the real scene list from the boot scene to the main scene and checks the timing, the arena
 * that is loaded beside it and which objects survive another round. Services meant to live long
 * must keep their first copy, while the registry, controller and audio instances must move on to
 * the newest main scene. Two further tests build small scenes of their own, one for the creation
 * order of the registry and one for the draw that picks the arena. The log, the random generator
 * and the instances are static, so tests reset those they depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "data/level_table_file.h"
#include "data/scene_names.h"
#include "data/tuning_file.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/objects/random.h"
#include "scenes/scene_list.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/leaderboard.h"
#include "ui/audio_manger.h"
#include "ui/background_audio.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class BootTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    // A fixed seed makes the arena drawn during the boot the same on every run.
    platform::Random::Seed(1);
    const std::filesystem::path assets = PILLSTORM_ASSET_DIR;
    RegisterGameScenes(engine.scenes(),
                       std::make_shared<const std::vector<LevelRecord>>(LevelTableFile::Load(assets / "levels.json")),
                       std::make_shared<const Tuning>(Tuning::Load(assets / "tuning.json")));
    engine.scenes().LoadScene(kBootSceneName);
    // This frame is not part of the count in FramesUntilMainScene, which starts with the one after
    // it.
    engine.RunFrame(kFrame);
  }
  // Frames until the main scene is loaded; game time from the boot scene's first frame.
  int FramesUntilMainScene() {
    // Bounded, so a boot that never leads on ends with -1 and a failed test instead of a hang.
    for (int frame = 1; frame < 1000; ++frame) {
      engine.RunFrame(kFrame);
      if (engine.scenes().IsLoaded(kMainSceneName)) return frame;
    }
    return -1;
  }
  platform::Engine engine;
};

TEST_F(BootTest, TheMainSceneFollowsOneAndAHalfSecondsOfGameTimeWithAnArena) {
  // The wait begins as the boot scene is loaded, before its first frame is drawn: 1.5 s is 90
  // frames of 1/60 s later.
  EXPECT_EQ(FramesUntilMainScene(), 90);
  auto scenes = engine.scenes().LoadedScenes();
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]->name(), kMainSceneName);
  // Any of the three arenas will do here; 2 to 4 are the values GetMap can return.
  EXPECT_GE(scenes[1]->buildIndex(), 2);
  EXPECT_LE(scenes[1]->buildIndex(), 4);
  EXPECT_FALSE(engine.scenes().IsLoaded(kBootSceneName));
}

TEST_F(BootTest, LongLivedServicesKeepTheirFirstCopyAcrossLoads) {
  FramesUntilMainScene();
  auto music = BackgroundAudio::instance;
  auto ads = GoogleMobileAdsDemoScript::Instance;
  auto services = Leaderboard::Instance;
  ASSERT_TRUE(music && ads && services);
  // Taken once everything is in place, as the measure for the second round: a duplicate service
  // that stayed alive would raise the count.
  std::size_t objectsAfterFirstBoot = engine.world().ObjectCount();

  engine.scenes().LoadScene(kBootSceneName);  // what next and home do
  FramesUntilMainScene();
  EXPECT_EQ(BackgroundAudio::instance, music);
  EXPECT_EQ(GoogleMobileAdsDemoScript::Instance, ads);
  EXPECT_EQ(Leaderboard::Instance, services);
  EXPECT_EQ(engine.world().ObjectCount(), objectsAfterFirstBoot) << "the second copies removed themselves";
}

TEST_F(BootTest, PerSceneInstancesNameTheNewestMainScenesObjects) {
  FramesUntilMainScene();
  // These are handles, not plain pointers: once the object is destroyed the handle tests false,
  // which is how the old registry is seen to be gone.
  auto registry = ScriptManger::instance;
  auto controller = GameController::controller;
  auto audio = AudioManger::instance;
  ASSERT_TRUE(registry && controller && audio);
  engine.scenes().LoadScene(kBootSceneName);
  FramesUntilMainScene();
  EXPECT_TRUE(ScriptManger::instance);
  EXPECT_FALSE(registry) << "the old registry went with its scene";
  EXPECT_NE(ScriptManger::instance, registry);
  EXPECT_NE(GameController::controller, controller);
  EXPECT_NE(AudioManger::instance, audio);
  EXPECT_EQ(ScriptManger::instance->gameController, GameController::controller);
}

// Stands in for any behaviour that uses the registry in its own creation step.
class RegistryReader : public platform::Behaviour {
 public:
  bool sawRegistry = false;
  void OnCreate() override { sawRegistry = static_cast<bool>(ScriptManger::instance); }
};

TEST(RegistryOrderTest, TheRegistryIsCreatedBeforeEveryOtherBehaviourWhateverTheirOrderInTheScene) {
  platform::Engine engine;
  RegistryReader* reader = nullptr;
  engine.scenes().Register("scene", [&](platform::Scene& s) {
    // Placed ahead of the registry on purpose; if creation simply followed the scene's order, the
    // reader would find no registry.
    reader = &s.CreateObject("first in the scene").AddComponent<RegistryReader>();
    s.CreateObject("registry").AddComponent<ScriptManger>();
  });
  // Starts with no registry, so a true reading can only come from the one created in this load.
  ScriptManger::instance.Reset();
  engine.scenes().LoadScene("scene");
  engine.RunFrame(kFrame);
  EXPECT_TRUE(reader->sawRegistry);
}

TEST(MapChoiceTest, EachDrawIsLoggedAndPicksItsArena) {
  platform::Engine engine;
  GoogleMobileAdsDemoScript* ads = nullptr;
  engine.scenes().Register("scene", [&](platform::Scene& s) {
    ads = &s.CreateObject("ads").AddComponent<GoogleMobileAdsDemoScript>();
  });
  engine.scenes().LoadScene("scene");
  engine.RunFrame(kFrame);
  platform::Random::Seed(5);
  std::set<int> drawn;
  // An even draw hits each of the 99 values about 50 times in 5000 tries, so a value that never
  // turns up means a wrong range.
  for (int i = 0; i < 5000; ++i) {
    platform::Log::Clear();
    int map = ads->GetMap();
    auto lines = platform::Log::Texts();
    ASSERT_EQ(lines.size(), 1u);
    // GetMap returns only the arena, so the drawn number is taken from the log. stoi stops at the
    // first character that is not a digit, and the comparison below catches anything after it.
    int r = std::stoi(lines[0]);
    ASSERT_EQ(lines[0], std::to_string(r)) << "the line holds just the number";
    drawn.insert(r);
    // 33 gives arena 2, 34 and 66 give 3, and 67 gives 4.
    int expected = r < 34 ? 2 : (r > 66 ? 4 : 3);
    ASSERT_EQ(map, expected) << "r = " << r;
  }
  EXPECT_EQ(drawn.size(), 99u) << "every value from 1 to 99, the edges 33/34 and 66/67 among them";
  EXPECT_EQ(*drawn.begin(), 1);
  EXPECT_EQ(*drawn.rbegin(), 99);
}

}  // namespace
