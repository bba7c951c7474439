#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/probe.h"
#include "platform/objects/engine.h"
#include "platform/rendering/frame_backend.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"

namespace {

using fixtures::Probe;
using fixtures::StepLog;
using Lines = std::vector<std::string>;

// Writes "screen:draw" into the step log each time the frame is drawn.
class DrawRecorder : public platform::FrameBackend {
 public:
  explicit DrawRecorder(StepLog& log) : log_(log) {}
  void PollInput(platform::InputState&) override {}
  void Draw(platform::Engine&) override { log_.Add("screen", "draw"); }
  bool QuitRequested() const override { return false; }

 private:
  StepLog& log_;
};

// At creation it makes a copy of its template, as a scene's set-up does for its arena objects.
class Spawner : public Probe {
 public:
  const platform::GameObject* templ = nullptr;

 protected:
  void OnCreate() override {
    Record("create");
    if (templ != nullptr) platform::Instantiate(*templ);
  }
};

class FrameOrderTest : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { platform::Log::Clear(); }

  template <class T = Probe>
  T& AddProbe(platform::GameObject& object) {
    auto& probe = object.AddComponent<T>();
    probe.log = &log;
    probe.recordFrames = false;
    return probe;
  }
  // The steps logged up to and including the first draw.
  Lines UntilFirstDraw() const {
    Lines seen;
    for (const auto& line : log.lines) {
      seen.push_back(line);
      if (line == "screen:draw") break;
    }
    return seen;
  }

  StepLog log;
  platform::Engine engine{std::make_unique<DrawRecorder>(log)};
};

TEST_F(FrameOrderTest, ObjectsOfALoadedSceneAndTheirCopiesStartBeforeTheFrameThatFirstDrawsThem) {
  engine.scenes().Register("Arena", [this](platform::Scene& s) {
    auto& bullet = s.CreateTemplate("bullet");
    AddProbe(bullet);
    AddProbe<Spawner>(s.CreateObject("stage")).templ = &bullet;
  });
  engine.scenes().LoadScene("Arena");
  engine.RunFrame(kFrame);
  const Lines beforeDraw = UntilFirstDraw();
  ASSERT_EQ(beforeDraw.back(), "screen:draw");
  EXPECT_THAT(beforeDraw, testing::IsSupersetOf({"stage:start", "bullet:start"}));
}

TEST_F(FrameOrderTest, EverySceneOfAChainOfLoadsIsStartedBeforeItIsDrawn) {
  // The boot scene's object loads the next scene at its start; each load is drawn started.
  class Loader : public Probe {
   protected:
    void OnStart() override {
      Record("start");
      platform::LoadScene("Main");
    }
  };
  engine.scenes().Register("Boot", [this](platform::Scene& s) { AddProbe<Loader>(s.CreateObject("boot")); });
  engine.scenes().Register("Main", [this](platform::Scene& s) { AddProbe(s.CreateObject("menu")); });
  engine.scenes().LoadScene("Boot");
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(log.lines, (Lines{"boot:create", "boot:enable", "boot:start", "screen:draw", "boot:disable",
                              "boot:destroy", "menu:create", "menu:enable", "menu:start", "screen:draw"}));
}

}  // namespace
