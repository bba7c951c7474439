// What lies on top of what, on the screens a player meets: the game-services notice must leave
// every control and every text of the screen under it readable, on a phone's shape and a
// tablet's; the view shows every place a virus comes from between the heads-up display's bars.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/main_scene_fixture.h"
#include "platform/rendering/camera.h"
#include "platform/objects/game_object.h"
#include "platform/objects/scene.h"
#include "player/player.h"
#include "services/local/game_services_banner.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/pause_panel.h"
#include "ui/label_clearance.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"
#include "viruses/generate_virus.h"
#include "viruses/world_canvas.h"

namespace {

using platform::GameObject;
using platform::Rect;
using platform::Vector2;

class ScreenLayoutTest : public fixtures::MainSceneTest {
 protected:
  struct Piece {
    std::string name;
    Rect rect;
  };

  // Every visible button and every visible, non-empty text, outside the notices themselves.
  std::vector<Piece> ControlsAndTexts(Vector2 screen) {
    std::vector<Piece> pieces;
    for (const auto& object : engine.world().objects()) {
      if (!object->IsAlive() || object->IsTemplate() || !platform::UiSystem::IsVisible(*object)) continue;
      if (InNotice(*object)) continue;
      auto* label = object->GetComponent<platform::TextLabel>();
      const bool text = label != nullptr && !label->text.empty();
      if (!text && object->GetComponent<platform::Button>() == nullptr) continue;
      if (auto rect = platform::UiSystem::ScreenRect(*object, screen)) pieces.push_back({object->name, *rect});
    }
    return pieces;
  }

  static bool InNotice(const GameObject& object) {
    for (const platform::Transform* at = &object.transform(); at != nullptr; at = at->parent())
      if (at->gameObject().GetComponent<GameServicesBanner>() != nullptr) return true;
    return false;
  }

  GameServicesBanner& Banner() {
    GameObject& object = engine.scenes().PersistentScene().CreateObject("Game Services Banner");
    auto& banner = object.AddComponent<GameServicesBanner>();
    banner.Show("Achievement unlocked: Virus Hunter", 60);
    Frames(1);
    return banner;
  }
};

TEST_F(ScreenLayoutTest, TheServicesNoticeCoversNoControlAndNoTextOnAnyScreen) {
  Boot();
  GameServicesBanner& banner = Banner();
  ASSERT_EQ(banner.Showing(), "Achievement unlocked: Virus Hunter");
  ScriptManger& r = registry();
  struct Screen {
    const char* name;
    std::function<void()> show;
  };
  const Screen screens[] = {
      {"main menu", [] {}},
      {"heads-up display", [&] { r.mainPanel->OffCanvas(), r.levelFillBarPanel->OnCanvas(); }},
      {"pause", [&] { r.pausePanel->OnCanvas(); }},
      {"revive offer", [&] { r.pausePanel->OffCanvas(), r.adsPanel->OnCanvas(); }},
      {"game over", [&] { r.adsPanel->OffCanvas(), r.gameOverPanel->OnCanvas(); }},
      {"level passed", [&] { r.gameOverPanel->OffCanvas(), r.gameWinPanel->OnCanvas(); }},
      {"rate us", [&] { r.rateUsPanel->OnCanvas(); }},
  };
  GameObject& strip = banner.gameObject().transform().GetChild(0)->gameObject();
  ASSERT_EQ(strip.name, "Game Services Banner Strip");
  for (const Screen& screen : screens) {
    screen.show();
    Frames(1);
    for (Vector2 size : {Vector2{540, 960}, Vector2{1080, 2340}, Vector2{768, 1024}}) {
      std::optional<Rect> notice = platform::UiSystem::ScreenRect(strip, size);
      ASSERT_TRUE(notice);
      for (const Piece& piece : ControlsAndTexts(size))
        EXPECT_FALSE(notice->Overlaps(piece.rect))
            << "the notice covers " << piece.name << " on the " << screen.name << " at " << size.x << " x " << size.y;
    }
  }
}

}  // namespace

// The boot wait, at the start and between games, shows the title on an opaque background.
TEST_F(ScreenLayoutTest, TheBootWaitShowsTheTitleOverTheWholeScreen) {
  Boot();
  PressButton("PlayButton");
  Frames(30);
  PressButton("PauseButton");
  PressButton("HomeButton");
  Frames(2);
  ASSERT_TRUE(engine.scenes().IsLoaded(kBootSceneName)) << "HOME goes through the boot scene";
  bool title = false;
  bool covered = false;
  for (const auto& object : engine.world().objects()) {
    if (!object->IsAlive() || !platform::UiSystem::IsVisible(*object)) continue;
    auto rect = platform::UiSystem::ScreenRect(*object, kScreen);
    if (!rect) continue;
    if (auto* label = object->GetComponent<platform::TextLabel>(); label != nullptr && label->text == "PILLSTORM")
      title = true;
    auto* image = object->GetComponent<platform::Image>();
    if (image != nullptr && image->color.a == 1 && rect->Contains({0, 0}) && rect->Contains(kScreen)) covered = true;
  }
  EXPECT_TRUE(title);
  EXPECT_TRUE(covered) << "an opaque background fills the screen";
}

// Every spot a virus can appear at (a spawn point the spawner draws, its spread, a big virus's
// body) and the floor round the character lie on screen between the bars of the heads-up
// display, on a portrait phone, a 3:4 tablet and a landscape screen.
TEST_F(ScreenLayoutTest, TheViewShowsEverySpawnAndTheCharacterBetweenTheBars) {
  Boot();
  PressButton("PlayButton");
  Frames(2);
  const GenerateVirus& spawner = *registry().generateVirus;
  ASSERT_GE(spawner.transforms.size(), 2u);
  constexpr float kBigVirus = 0.6f;
  constexpr float kRoundTheCharacter = 2.0f;
  std::vector<platform::Vector3> spots;
  for (int i = 0; i < 16; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / 16;
    const platform::Vector3 direction{std::cos(angle), 0, std::sin(angle)};
    // The last spawn point is never drawn.
    for (std::size_t p = 0; p + 1 < spawner.transforms.size(); ++p)
      spots.push_back(spawner.transforms[p]->transform().position() + direction * (spawner.radius + kBigVirus) +
                      platform::Vector3{0, 0.2f, 0});
    spots.push_back(direction * kRoundTheCharacter);
  }
  auto edge = [&](const char* name, Vector2 size, bool top) {
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && object->name == name) {
        auto rect = platform::UiSystem::ScreenRect(*object, size);
        if (rect) return top ? rect->min.y : rect->max.y;
      }
    ADD_FAILURE() << "no " << name;
    return 0.0f;
  };
  for (Vector2 size : {Vector2{540, 960}, Vector2{768, 1024}, Vector2{1920, 1080}}) {
    const float ceiling = edge("Power Badges", size, true);
    const float floor = edge("Label HEALTH", size, false);
    for (const platform::Vector3& spot : spots) {
      const platform::Vector3 seen = platform::Camera::Main()->WorldToScreenPoint(spot, size);
      EXPECT_TRUE(seen.x > 0 && seen.x < size.x && seen.y > floor && seen.y < ceiling)
          << "(" << spot.x << ", " << spot.z << ") is seen at (" << seen.x << ", " << seen.y << ") on " << size.x
          << " x " << size.y << ": the play lies between y " << floor << " and " << ceiling;
    }
  }
}

// A pop-up or a page sits on a shade deep enough to read over, and its card lets nothing through.
TEST_F(ScreenLayoutTest, EveryPopUpHidesWhatIsBehindIt) {
  Boot();
  int shades = 0;
  for (const auto& object : engine.world().objects()) {
    auto* image = object->GetComponent<platform::Image>();
    if (!object->IsAlive() || image == nullptr) continue;
    auto rect = platform::UiSystem::ScreenRect(*object, kScreen);
    if (!rect) continue;
    if (rect->Contains({0, 0}) && rect->Contains(kScreen)) {
      EXPECT_GE(image->color.a, 0.7f) << object->name;
      ++shades;
    }
    if (object->name == "Card") {
      EXPECT_EQ(image->color.a, 1) << "a card of " << platform::UiSystem::CanvasOf(*object)->gameObject().name;
    }
  }
  EXPECT_GE(shades, 5) << "the pause, revive, game-over, level-passed and rate-us shades";
}

// Floating labels: of a pile of viruses only the front label is clear, the others fade; a label
// that would lie over the score bar is not drawn.
TEST_F(ScreenLayoutTest, FloatingLabelsStayOffTheBarsAndOnlyTheFrontOfAPileIsClear) {
  Boot();
  PressButton("PlayButton");
  // Tablets that fall where they are fired kill nothing: no "+N" joins the pile.
  registry().player->force = 0;
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().size() >= 3; }, 15)) << "three viruses never came";
  const std::vector<Enemy*> pile = LiveViruses();
  const auto labelOf = [](Enemy* virus) { return virus->worldCanvas->gameObject().GetComponent<platform::Canvas>(); };
  const auto holdAt = [&](const std::vector<Enemy*>& viruses, platform::Vector3 at) {
    for (int frame = 0; frame < 3; ++frame) {
      for (Enemy* virus : viruses) virus->transform().SetPosition(at);
      engine.RunFrame(kFrame);
    }
  };
  holdAt(pile, {-2.5f, 0.2f, 0});
  int clear = 0;
  int faded = 0;
  for (Enemy* virus : pile) {
    const float alpha = labelOf(virus)->alpha;
    clear += alpha == 1 ? 1 : 0;
    faded += alpha > 0 && alpha < 0.5f ? 1 : 0;
  }
  EXPECT_EQ(clear, 1);
  EXPECT_EQ(faded, static_cast<int>(pile.size()) - 1);

  // Under the middle of the score bar, on the floor.
  const platform::Camera& camera = *platform::Camera::Main();
  platform::GameObject* bar = nullptr;
  for (const auto& object : engine.world().objects())
    if (object->IsAlive() && object->name == "Score Bar") bar = object.get();
  ASSERT_NE(bar, nullptr);
  const platform::Ray ray = camera.ScreenPointToRay(platform::UiSystem::ScreenRect(*bar, kScreen)->center(), kScreen);
  float enter = 0;
  ASSERT_TRUE(platform::Plane({0, 1, 0}, {0, 0, 0}).Raycast(ray, enter));
  holdAt({pile[0]}, ray.GetPoint(enter));
  EXPECT_EQ(labelOf(pile[0])->alpha, 0) << "a life label over the score bar";
}
