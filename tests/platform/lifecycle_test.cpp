/*
 * Builds small scenes in which probes write each step they get to one shared log, then compares
 * that log with the expected order. The scene function only sets objects up; their create, enable
 * and start steps run once it has returned, so a probe can be configured after it is added. Frames
 * then moves the engine on, which is what brings starts, frame steps and pending destruction
 * about. Handles show whether an object still exists after its raw pointer may no longer be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "fixtures/probe.h"
#include "platform/objects/scene.h"

namespace {

using fixtures::Probe;
using fixtures::StepLog;
using Lines = std::vector<std::string>;

class LifecycleTest : public fixtures::EngineTest {
 protected:
  // Setting the log after AddComponent is early enough while a scene is being built or on a
  // template, because no step has run yet. An object that was already live would record its
  // creation before it had a log.
  Probe& AddProbe(platform::GameObject& object, int order = 0) {
    auto& probe = object.AddComponent<Probe>();
    probe.log = &log;
    probe.order = order;
    return probe;
  }
};

TEST_F(LifecycleTest, ALoadCreatesInExecutionOrderThenStartsBeforeTheFirstFrame) {
  LoadScene([this](platform::Scene& s) {
    AddProbe(s.CreateObject("late"), 5);
    AddProbe(s.CreateObject("registry"), -1000);
    AddProbe(s.CreateObject("plain"), 0);
  });
  // Before-first-frame steps follow in the frame of the load, registry first.
  EXPECT_EQ(log.lines, (Lines{"registry:create", "registry:enable", "plain:create", "plain:enable", "late:create",
                              "late:enable", "registry:start", "plain:start", "late:start"}));
  log.lines.clear();
  Frames(1);
  EXPECT_EQ(log.Of("plain").back(), "frame");
  EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::EndsWith(":start")))) << "started twice";
}

class SelfRemover : public Probe {
  void OnCreate() override {
    // Recorded before Destroy, so the log shows that creation ran. The destroy step still follows,
    // but enable, start and disable do not.
    Record("create");
    platform::Destroy(gameObject());
  }
};

TEST_F(LifecycleTest, AnObjectThatDestroysItselfAtCreationGetsNoFurtherSteps) {
  LoadScene([this](platform::Scene& s) {
    auto& p = s.CreateObject("dup").AddComponent<SelfRemover>();
    p.log = &log;
  });
  Frames(2);
  EXPECT_EQ(log.Of("dup"), (Lines{"create", "destroy"}));
}

TEST_F(LifecycleTest, CopiesComeToLifeAtOnceAndStartBeforeTheirFirstFrame) {
  platform::GameObject* templ = nullptr;
  LoadScene([&](platform::Scene& s) {
    templ = &s.CreateTemplate("bullet");
    AddProbe(*templ);
  });
  Frames(3);
  EXPECT_TRUE(log.lines.empty()) << "a template never runs";
  // The copy writes to the same log, so the probe's log pointer was copied with it. Create and
  // enable are there when Instantiate returns; start waits for the next frame.
  platform::Instantiate(*templ);
  EXPECT_EQ(log.Of("bullet"), (Lines{"create", "enable"}));
  Frames(1);
  EXPECT_EQ(log.Of("bullet")[2], "start");
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsRoutinesReactivationEnablesAgain) {
  platform::GameObject* parent = nullptr;
  LoadScene([&](platform::Scene& s) {
    parent = &s.CreateObject("parent");
    auto& child = parent->CreateChild("child");
    // Without frame lines the log holds just the state changes, so the whole list can be compared.
    AddProbe(child).recordFrames = false;
  });
  Frames(1);
  parent->SetActive(false);
  Frames(1);
  parent->SetActive(true);
  Frames(1);
  // The child is never switched itself; it follows its parent. A second enable is expected but no
  // second start, since an object starts once.
  EXPECT_EQ(log.Of("child"), (Lines{"create", "enable", "start", "disable", "enable"}));
}

TEST_F(LifecycleTest, ADisabledBehaviourIsNotSteppedAndStartsWhenEnabled) {
  Probe* probe = nullptr;
  LoadScene([&](platform::Scene& s) {
    probe = &AddProbe(s.CreateObject("p"));
    // Runs before the creation step, so the probe is created but neither enabled nor started.
    probe->SetEnabled(false);
  });
  Frames(2);
  EXPECT_EQ(log.Of("p"), (Lines{"create"}));
  probe->SetEnabled(true);
  Frames(1);
  Lines steps = log.Of("p");
  // Compares the first three steps, because frame lines follow them in this test.
  EXPECT_EQ(Lines(steps.begin(), steps.begin() + 3), (Lines{"create", "enable", "start"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  platform::GameObject* parent = nullptr;
  LoadScene([&](platform::Scene& s) {
    parent = &s.CreateObject("parent");
    AddProbe(*parent).recordFrames = false;
    AddProbe(parent->CreateChild("child")).recordFrames = false;
  });
  Frames(1);
  platform::Handle<platform::GameObject> parentHandle(parent);
  // Taken while the parent is alive, since the way to the child through its transform is gone
  // afterwards.
  platform::Handle<platform::GameObject> childHandle(&parent->transform().GetChild(0)->gameObject());
  platform::Destroy(*parent);
  EXPECT_TRUE(parentHandle) << "still there until the end of the frame";
  EXPECT_TRUE(parent->IsBeingDestroyed());
  Frames(1);
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(log.Of("parent"), (Lines{"create", "enable", "start", "disable", "destroy"}));
  EXPECT_EQ(log.Of("child"), (Lines{"create", "enable", "start", "disable", "destroy"}));
}

TEST_F(LifecycleTest, DelayedDestructionCountsScaledGameTime) {
  platform::GameObject* object = nullptr;
  LoadScene([&](platform::Scene& s) { object = &s.CreateObject("fx"); });
  platform::Handle<platform::GameObject> handle(object);
  // At 60 frames a second, 60 + 29 counted frames make 1.48 seconds and the object lives; two more
  // make 1.52 and it is gone. The 120 paused frames in between add nothing.
  platform::Destroy(*object, 1.5f);
  Frames(60);  // one second
  EXPECT_TRUE(handle);
  platform::Time::SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(handle) << "paused game time does not count";
  platform::Time::SetTimeScale(1);
  Frames(29);
  EXPECT_TRUE(handle);
  Frames(2);
  EXPECT_FALSE(handle);
}

// Reads a handle to another object in its destruction step.
class Watcher : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> watched;
  bool* sawWatched = nullptr;
  // Writes through the pointer unchecked, so sawWatched must be set before the object can be
  // destroyed.
  void OnDestroy() override { *sawWatched = static_cast<bool>(watched); }
};

TEST_F(LifecycleTest, ObjectsDestroyedTogetherStillSeeEachOtherInTheirDestructionSteps) {
  bool saw = false;
  LoadScene([&](platform::Scene& s) {
    auto& a = s.CreateObject("a");
    auto& b = s.CreateObject("b");
    auto& watcher = a.AddComponent<Watcher>();
    watcher.watched = &b;
    watcher.sawWatched = &saw;
  });
  LoadScene([](platform::Scene&) {});  // unloads both
  EXPECT_TRUE(saw);
}

TEST_F(LifecycleTest, ContactsReachObjectsAlreadyMarkedForDestruction) {
  platform::GameObject* tablet = nullptr;
  platform::GameObject* pickup = nullptr;
  LoadScene([&](platform::Scene& s) {
    tablet = &s.CreateObject("tablet");
    pickup = &s.CreateObject("pickup");
    AddProbe(*tablet).recordFrames = false;
    AddProbe(*pickup).recordFrames = false;
    tablet->tag = "Finish";
  });
  Frames(1);
  platform::Destroy(*pickup);
  // Delivered by hand between Destroy and the end of the frame, so the log has both contacts and
  // no disable or destroy yet.
  engine.world().DeliverContact(*pickup, {tablet, "Finish"});
  engine.world().DeliverContact(*pickup, {tablet, "Finish"});
  EXPECT_EQ(log.Of("pickup"), (Lines{"create", "enable", "start", "contact Finish", "contact Finish"}));
}

}  // namespace
