/*
 * Checks how routines, written as coroutines on a behaviour, are started, suspended, resumed and
 * stopped by the engine. Host's coroutines append a line to steps around each wait, so the order
 * and content of steps show how far a routine got. The fixture puts two hosts on separate objects,
 * and each test starts routines, runs frames of fixed length and reads the steps back. The
 * expected frame counts rest on a one-second wait taking 60 frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"

namespace {

using Lines = std::vector<std::string>;

class Host : public platform::Behaviour {
 public:
  Lines steps;

  // The name is taken by value because the coroutine outlives the call that made it; a reference
  // to a caller's temporary would dangle after the first wait. With times 2 the steps are "a 0",
  // "a 1" and "a done", with a wait after each numbered one.
  platform::Routine Seconds(std::string name, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      steps.push_back(name + " " + std::to_string(i));
      co_await platform::WaitSeconds{seconds};
    }
    steps.push_back(name + " done");
  }
  platform::Routine RealSeconds(float seconds) {
    co_await platform::WaitRealSeconds{seconds};
    steps.push_back("real done");
  }
  platform::Routine Frames(int count) {
    for (int i = 0; i < count; ++i) co_await platform::NextFrame{};
    steps.push_back("frames done");
  }
  // The stop comes while this very routine is running, so the body still goes on to its next
  // co_await. It must suspend there and not be resumed, which keeps "never" out of the steps.
  platform::Routine StopsItself() {
    steps.push_back("before");
    StopAllRoutines();
    co_await platform::NextFrame{};
    steps.push_back("never");
  }
  // The coroutine holds its own shared_ptr, which keeps the operation alive while the raw pointer
  // handed to the wait is in use.
  platform::Routine Pending(std::shared_ptr<const platform::PendingOperation> operation) {
    co_await platform::WaitUntilDone{operation.get()};
    steps.push_back("pending done");
  }
};

struct Flag : platform::PendingOperation {
  bool done = false;
  bool IsDone() const override { return done; }
};

class RoutineTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    LoadScene([this](platform::Scene& s) {
      host = &s.CreateObject("host").AddComponent<Host>();
      other = &s.CreateObject("other").AddComponent<Host>();
    });
  }
  // Returns the number of the frame, counted from 1, after which the step is found, or 0 if the
  // limit runs out. The steps are searched after a frame has run, so a step that was already there
  // gives 1. It looks at the steps of host alone, not those of other.
  std::size_t FramesUntil(const std::string& step, std::size_t limit = 10000) {
    for (std::size_t frame = 1; frame <= limit; ++frame) {
      engine.RunFrame(kFrame);
      for (const auto& s : host->steps)
        if (s == step) return frame;
    }
    return 0;
  }
  Host* host = nullptr;
  Host* other = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  host->StartRoutine(host->Seconds("a", 1, 2));
  EXPECT_EQ(host->steps, (Lines{"a 0"}));
}

// With the scale at 0 the scaled wait makes no progress during the 60 frames of the real one. Its
// whole second is therefore still ahead, and it needs another 60 frames once the scale is 1 again.
TEST_F(RoutineTest, ScaledWaitsStandStillWhilePausedRealWaitsDoNot) {
  host->StartRoutine(host->Seconds("scaled", 1, 1));
  host->StartRoutine(host->RealSeconds(1));
  platform::Time::SetTimeScale(0);
  EXPECT_EQ(FramesUntil("real done"), 60u);
  EXPECT_EQ(host->steps, (Lines{"scaled 0", "real done"}));
  platform::Time::SetTimeScale(1);
  EXPECT_EQ(FramesUntil("scaled done"), 60u);
}

TEST_F(RoutineTest, AOneFrameWaitResumesInTheNextFrameNeverTheSame) {
  host->StartRoutine(host->Frames(3));
  EXPECT_EQ(FramesUntil("frames done"), 3u);
  host->StartRoutine(host->Seconds("zero", 0, 1));
  EXPECT_EQ(host->steps.back(), "zero 0") << "a zero wait still waits for the next frame";
  engine.RunFrame(kFrame);
  EXPECT_EQ(host->steps.back(), "zero done");
}

TEST_F(RoutineTest, APendingOperationIsAwaitedUntilItIsDone) {
  auto flag = std::make_shared<Flag>();
  host->StartRoutine(host->Pending(flag));
  Frames(5);
  EXPECT_TRUE(host->steps.empty());
  flag->done = true;
  Frames(1);
  EXPECT_EQ(host->steps, (Lines{"pending done"}));
}

// At 0.1 seconds, or 6 frames, per wait, "first 1" would have shown up within the 10 frames had
// the handle not stopped it. The routine on other needs 5 waits, 30 frames, so the 60 that follow
// are enough to finish it.
TEST_F(RoutineTest, StoppedByHandleOrAllOfAnOwnerNeverResume) {
  auto first = host->StartRoutine(host->Seconds("first", 0.1f, 5));
  host->StartRoutine(host->Seconds("second", 0.1f, 5));
  other->StartRoutine(other->Seconds("theirs", 0.1f, 5));
  host->StopRoutine(first);
  Frames(10);
  EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "first 0"), 1);
  EXPECT_EQ(std::find(host->steps.begin(), host->steps.end(), "first 1"), host->steps.end());
  host->StopAllRoutines();
  auto before = host->steps.size();
  Frames(60);
  EXPECT_EQ(host->steps.size(), before);
  EXPECT_EQ(other->steps.back(), "theirs done") << "another owner's routines go on";
}

TEST_F(RoutineTest, ARoutineThatStopsItsOwnerMidStepEndsThere) {
  host->StartRoutine(host->StopsItself());
  Frames(3);
  EXPECT_EQ(host->steps, (Lines{"before"}));
  EXPECT_EQ(engine.routines().CountOwnedBy(*host), 0u);
}

TEST_F(RoutineTest, ARoutineBelongsToTheBehaviourItWasStartedOn) {
  // Started on `other`, though written in `host`: stopping `host` does not reach it.
  other->StartRoutine(host->Seconds("lent", 0.1f, 2));
  host->StopAllRoutines();
  // Two waits of 0.1 seconds take 6 frames each, 12 in all. The steps land in host because the
  // coroutine is its member, whoever owns the routine.
  EXPECT_EQ(FramesUntil("lent done"), 12u);
  other->StartRoutine(host->Seconds("lent again", 0.1f, 2));
  other->StopAllRoutines();
  Frames(30);
  EXPECT_EQ(host->steps.back(), "lent again 0");
}

// Covers two ways to lose an owner: other is deactivated, host is destroyed. The count is taken
// after one frame has run, and nothing is read through host once it has been passed to Destroy.
TEST_F(RoutineTest, RoutinesDieWithTheirOwnersObjectOrItsDeactivation) {
  host->StartRoutine(host->Seconds("a", 0.1f, 100));
  other->StartRoutine(other->Seconds("b", 0.1f, 100));
  other->gameObject().SetActive(false);
  platform::Destroy(host->gameObject());
  Frames(1);
  EXPECT_EQ(engine.routines().Count(), 0u);
  EXPECT_FALSE(other->StartRoutine(other->Seconds("c", 1, 1))) << "an inactive object starts none";
}

}  // namespace
