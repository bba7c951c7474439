// Frames drawn only where they changed since the last one look exactly like frames drawn
// whole: the shipped game's menu and a minute of play, each drawn both ways and compared byte
// for byte.
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"

namespace {

using platform::GlOffscreenContext;
using platform::GlRenderer;

class DrawnChangesTest : public fixtures::MainSceneTest {
 protected:
  static constexpr int kWidth = 270;  // half the game's window: the same layout, a quarter of the pixels
  static constexpr int kHeight = 480;
  static constexpr int kCompareEvery = 5;  // frames; every frame is drawn only where it changed

  void SetUp() override {
    MainSceneTest::SetUp();
    if (!Context().Ready()) GTEST_SKIP() << "no offscreen GL here: " << Context().error();
    Context().MakeCurrent();
    changesOnly = std::make_unique<GlRenderer>();
    whole = std::make_unique<GlRenderer>();
    whole->DrawChangesOnly(false);
    onDraw = [this] { DrawBothWays(); };
  }
  void TearDown() override {
    onDraw = nullptr;
    changesOnly.reset();
    whole.reset();
  }

  // A plain framebuffer, as the game's window on a software renderer: one for the whole run.
  static GlOffscreenContext& Context() {
    static auto* context = new GlOffscreenContext(kWidth, kHeight, platform::GlApi::Desktop33, 0);
    return *context;
  }

  void DrawBothWays() {
    changesOnly->Render(engine, kWidth, kHeight);
    partial += changesOnly->LastDrawnShare() < 1 ? 1 : 0;
    if (++frames % kCompareEvery != 0 || mismatches > 0) return;
    const auto drawn = Context().ReadPixels();
    whole->Render(engine, kWidth, kHeight);
    const auto expected = Context().ReadPixels();
    ++compared;
    if (drawn->pixels() == expected->pixels()) return;
    ++mismatches;
    ADD_FAILURE() << "frame " << frames << " differs from a whole draw";
    if (const char* folder = std::getenv("PILLSTORM_TEST_SHOTS")) {
      changesOnly->Render(engine, kWidth, kHeight);
      Context().SavePng(std::string(folder) + "/drawn-" + std::to_string(frames) + ".png");
      whole->Render(engine, kWidth, kHeight);
      Context().SavePng(std::string(folder) + "/whole-" + std::to_string(frames) + ".png");
    }
  }

  std::unique_ptr<GlRenderer> changesOnly;
  std::unique_ptr<GlRenderer> whole;
  int frames = 0;
  int partial = 0;  // frames drawn only in part
  int compared = 0;
  int mismatches = 0;
};

TEST_F(DrawnChangesTest, MenuDrawnWhereItChangedLooksDrawnWhole) {
  Boot();
  Frames(5 * 60);
  EXPECT_GT(compared, 50);
  EXPECT_GT(partial, frames / 2) << "the menu was drawn whole: nothing tells what kept still";
  std::printf("%d of %d frames drawn in part\n", partial, frames);
}

TEST_F(DrawnChangesTest, PlayMinuteDrawnWhereItChangedLooksDrawnWhole) {
  Boot();
  PressButton("PlayButton");
  PlayAimingAtViruses(60);
  EXPECT_GT(compared, 600);
  EXPECT_GT(partial, frames / 4) << "play was drawn whole: nothing tells what kept still";
  std::printf("%d of %d frames drawn in part\n", partial, frames);
}

}  // namespace
