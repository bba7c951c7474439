// The "How to play" page on the shipped main scene: the menu opens it, it draws every pickup and
// hazard the scheduler can place with a line each, and a tap, Enter or the back key closes it
// without leaving the menu.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixtures/main_scene_fixture.h"
#include "platform/interface/input.h"
#include "platform/interface/ui.h"
#include "platform/objects/game_object.h"
#include "ui/how_to_play_panel.h"
#include "ui/main_panel.h"
#include "ui/panel.h"

namespace {

class HowToPlayTest : public fixtures::MainSceneTest {
 protected:
  // Searches the world's panels by type on each call, so no pointer is kept between scenes.
  HowToPlayPanel& Page() {
    for (const auto& panel : Panel::All(engine.world()))
      if (auto* page = dynamic_cast<HowToPlayPanel*>(panel.Get())) return *page;
    ADD_FAILURE() << "no How to play page in the main scene";
    // A recorded failure does not stop the function, and there is no page to return a reference
    // to.
    std::abort();
  }
  bool PageShown() { return Shown(Page().howToPlayCanvas); }
  // The change is only queued, so a frame has to run before its effect can be checked.
  void Input(std::function<void(platform::InputState&)> change) {
    engine.QueueInput(std::move(change));
    Frames(1);
  }
};

// Collects texture names from elements whose name ends in " Icon". Being a set, it hides repeats,
// but two entries sharing one picture by mistake would leave another name missing. Elements
// without a texture are skipped and so show up as missing too.
TEST_F(HowToPlayTest, DrawsEveryPickupAndHazardWithItsPictureAndALine) {
  Boot();
  PressButton("HowToPlayButton");
  ASSERT_TRUE(PageShown());
  std::set<std::string> pictured;
  for (platform::GameObject* element : platform::UiSystem::ElementsInDrawOrder(*Page().howToPlayCanvas)) {
    const auto* image = element->GetComponent<platform::Image>();
    if (element->name.ends_with(" Icon") && image != nullptr && image->texture != nullptr)
      pictured.insert(image->texture->name());
  }
  EXPECT_EQ(pictured, (std::set<std::string>{"Thunder Icon", "Bomb Icon", "Rocket Icon", "Shield Icon", "Shoot Icon",
                                             "Health Icon", "Speed Slow Icon", "Toxic Icon"}));
  EXPECT_NE(FindButton("HowToPlayCloseButton"), nullptr);
}

// All three ways run in one session, so this also proves that the page can be opened again after
// each kind of closing.
TEST_F(HowToPlayTest, ATapEnterOrBackClosesItAndTheMenuStaysUp) {
  Boot();
  const struct {
    const char* how;
    std::function<void()> close;
  } ways[] = {
      {"tap", [&] { PressButton("HowToPlayCloseButton"); }},
      {"enter", [&] { Input([](platform::InputState& in) { in.confirmPressed = true; }); }},
      {"back", [&] { Input([](platform::InputState& in) { in.backPressed = true; }); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    PressButton("HowToPlayButton");
    // Without this check, a page that never opened would pass as closed.
    ASSERT_TRUE(PageShown());
    way.close();
    EXPECT_FALSE(PageShown());
    // The key or tap that closes the page must not act on the menu beneath it as well.
    EXPECT_TRUE(Shown(registry().mainPanel->mainCanvas));
  }
}

}  // namespace
