/*
 * Checks when scene loads take effect and what they do to the scenes and objects already there.
 * Three scenes are registered, each building one object whose probe writes its lifecycle events to
 * the fixture's shared log. Tests request a load, run a frame to let it happen, then compare the
 * loaded scenes and the logged events.
 */
#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "fixtures/probe.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"

namespace {

using Lines = std::vector<std::string>;

class SceneTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    // The inner lambda captures by value, so it stays valid after SetUp returns. Frame recording
    // is off to keep the logs down to lifecycle events such as create and destroy.
    auto probeScene = [this](const char* name) {
      return [this, name](platform::Scene& s) {
        auto& p = s.CreateObject(name).AddComponent<fixtures::Probe>();
        p.log = &log;
        p.recordFrames = false;
      };
    };
    // The order of registration matters, since loads by position count from 0: "extra" is at
    // position 2.
    engine.scenes().Register("first", probeScene("first object"));
    engine.scenes().Register("second", probeScene("second object"));
    engine.scenes().Register("extra", probeScene("extra object"));
  }
};

TEST_F(SceneTest, LoadsTakeEffectAtTheEndOfTheFrame) {
  engine.scenes().LoadScene("first");
  EXPECT_FALSE(engine.scenes().IsLoaded("first"));
  EXPECT_TRUE(log.lines.empty());
  Frames(1);
  EXPECT_TRUE(engine.scenes().IsLoaded("first"));
  EXPECT_EQ(log.Of("first object"), (Lines{"create", "enable", "start"}));
}

TEST_F(SceneTest, LoadingByNameReplacesEverySceneLoadingByPositionAdds) {
  engine.scenes().LoadScene("first");
  Frames(1);
  engine.scenes().LoadSceneAdditive(2);
  Frames(1);
  EXPECT_TRUE(engine.scenes().IsLoaded("first"));
  EXPECT_TRUE(engine.scenes().IsLoaded("extra"));
  engine.scenes().LoadScene("second");
  Frames(1);
  EXPECT_EQ(engine.scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(engine.scenes().ActiveScene()->name(), "second");
  EXPECT_EQ(log.Of("first object"), (Lines{"create", "enable", "start", "disable", "destroy"}));
  EXPECT_EQ(log.Of("extra object"), (Lines{"create", "enable", "start", "disable", "destroy"}));
}

// The handle tells whether the survivor still exists without touching an object that may be gone.
// Surviving also means a move: its scene is now the persistent one, not the scene it was created
// in.
TEST_F(SceneTest, ObjectsThatSurviveLoadsKeepRunning) {
  engine.scenes().LoadScene("first");
  Frames(1);
  platform::GameObject& survivor = engine.scenes().ActiveScene()->CreateObject("survivor");
  platform::Handle<platform::GameObject> handle(&survivor);
  platform::DontDestroyOnLoad(survivor);
  engine.scenes().LoadScene("second");
  Frames(2);
  EXPECT_TRUE(handle);
  EXPECT_EQ(handle->scene(), &engine.scenes().PersistentScene());
}

// A load by name would normally replace "first", so it staying loaded shows that a failed lookup
// unloads nothing. Only positions 0 to 2 are registered, which makes 9 out of range.
TEST_F(SceneTest, AnUnknownSceneIsReportedAndNothingIsUnloaded) {
  engine.scenes().LoadScene("first");
  Frames(1);
  engine.scenes().LoadScene("nowhere");
  engine.scenes().LoadSceneAdditive(9);
  Frames(1);
  EXPECT_TRUE(engine.scenes().IsLoaded("first"));
  EXPECT_TRUE(platform::Log::Contains("no scene named \"nowhere\" in the scene list"));
  EXPECT_TRUE(platform::Log::Contains("no scene at position 9 of the scene list"));
}

}  // namespace
