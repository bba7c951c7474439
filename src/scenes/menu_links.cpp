/*
 * Adds the promotion banner and the bottom row of link buttons to an existing menu, and stores in
 * the panel the objects it works with later. Taps reach the panel's methods through OnPanel,
 * except for the rating button, which calls the ads script. The icons are built from rounded
 * panels, text glyphs and one texture computed here. The banner's content, the more-games button
 * and the share group are all left inactive.
 */
#include "scenes/menu_links.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/animation.h"
#include "platform/objects/object.h"
#include "platform/rendering/texture.h"
#include "platform/interface/ui.h"
#include "scenes/ui_kit.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/fade_gate.h"
#include "ui/main_panel.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using ui_kit::Place;
namespace palette = ui_kit::palette;

// The banner: x 16..196, y 150..330 from the top of the 540 x 960 menu.
constexpr Vector2 kBannerTopLeft{16, -150};
constexpr Vector2 kBannerSize{180, 180};
constexpr float kCloseSize = 40;
// The bottom row: y 880..944 from the top; the share group climbs above the share button.
constexpr float kButtonSize = 64;
constexpr float kRowBottom = 16;
// Measured from centre to centre: on a 540-wide menu the outer buttons reach from x 38 to x 502.
constexpr float kRowSpacing = 200;
constexpr float kGroupGap = 10;
constexpr float kOpenSeconds = 0.35f;
constexpr float kCloseSeconds = 0.25f;

constexpr platform::Color kInstagram{0.84f, 0.25f, 0.53f, 1};
constexpr platform::Color kYoutube{0.93f, 0.15f, 0.15f, 1};
constexpr platform::Color kFacebook{0.23f, 0.35f, 0.60f, 1};

// Distance from `p` to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  // The fraction of the way from a to b nearest to p. The clamp makes a point beyond an end
  // measure to that end. The two ends must differ, or this divides by zero.
  float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// The share sign, white on clear: three dots joined by two strokes, drawn at 4 x 4 samples a pixel.
std::shared_ptr<platform::Texture> ShareIcon() {
  constexpr int kSide = 64;
  constexpr int kSamples = 4;
  // Positions are fractions of the icon's side, so the shape does not depend on kSide.
  const Vector2 top{0.70f, 0.24f}, middle{0.30f, 0.50f}, bottom{0.70f, 0.76f};
  auto inside = [&](Vector2 p) {
    for (Vector2 dot : {top, middle, bottom})
      if (glm::length(p - dot) < 0.12f) return true;
    // The limits are half widths: on 64 pixels the strokes come out about 4.5 pixels thick and the
    // dots about 15 across.
    return SegmentDistance(p, middle, top) < 0.035f || SegmentDistance(p, middle, bottom) < 0.035f;
  };
  std::vector<uint8_t> rgba;
  rgba.reserve(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      int covered = 0;
      // Adding 0.5 tests the middle of each sample cell, so the first sample lies at 0.5 / 256 of
      // the side.
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          covered += inside({(static_cast<float>(x * kSamples + sx) + 0.5f) / (kSide * kSamples),
                             (static_cast<float>(y * kSamples + sy) + 0.5f) / (kSide * kSamples)});
      // The colour stays white even where nothing is covered and only the alpha varies, which
      // keeps dark fringes off the edges when the icon is filtered. A pixel with 8 of its 16
      // samples covered gets alpha 8 * 255 / 16 = 127.
      rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(covered * 255 / (kSamples * kSamples))});
    }
  }
  return std::make_shared<platform::Texture>(kSide, kSide, std::move(rgba), "Share Icon");
}

// One piece of an icon, placed from the centre of its button.
platform::Image& Piece(GameObject& button, const std::string& name, Vector2 position, Vector2 size, float cornerRadius,
                       platform::Color color = palette::kWhite) {
  auto& piece = ui_kit::Panel(button, name, {{0.5f, 0.5f}, position, size}, color, cornerRadius);
  // Pieces are decoration on top of something that can be tapped, so they let the tap through.
  piece.raycastTarget = false;
  return piece;
}

// Four tiles: a shelf of apps.
void DrawAppGrid(GameObject& button) {
  // Centres 8 units either side of the middle and tiles 13 wide leave a gap of 3 between them.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      Piece(button, "Tile " + std::to_string(row * 2 + column), {column == 0 ? -8.0f : 8.0f, row == 0 ? 8.0f : -8.0f},
            {13, 13}, 3);
}

// A camera outline with its lens and flash.
void DrawCamera(GameObject& button) {
  // The outline is a white shape with a smaller one in the button's colour laid over it, 3.5 units
  // in on each side. The order of the calls therefore matters, and the inner colour must match the
  // one InstagramButton is made with.
  Piece(button, "Camera Body", {0, 0}, {32, 32}, 10);
  Piece(button, "Camera Inside", {0, 0}, {25, 25}, 7, kInstagram);
  Piece(button, "Lens", {0, 0}, {14, 14}, 7);
  Piece(button, "Lens Inside", {0, 0}, {8, 8}, 4, kInstagram);
  Piece(button, "Flash", {8, 8}, {4, 4}, 2);
}

// A white screen with the play sign on it.
void DrawPlayScreen(GameObject& button) {
  auto& screen = Piece(button, "Screen", {0, 0}, {36, 26}, 8);
  // The bytes are U+25B6, a triangle pointing right, in UTF-8. Its colour is the button's own, so
  // it looks cut out of the white screen.
  ui_kit::Label(screen.gameObject(), "\xE2\x96\xB6", {{0.5f, 0.5f}, {1, 0}, {26, 26}}, 16, kYoutube, false);
}

platform::Button& LinkButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 position,
                             platform::Color color, std::function<void()> onClick) {
  return ui_kit::MakeButton(parent, name, caption, {{0.5f, 0}, position, {kButtonSize, kButtonSize}}, color,
                            std::move(onClick));
}

// The operation of the panel, for as long as the panel lives.
std::function<void()> OnPanel(MainPanel& panel, void (MainPanel::*operation)()) {
  // The handle is captured, not the reference: if the panel is gone when the button is tapped, Get
  // returns null and nothing is called.
  platform::Handle<MainPanel> menu = &panel;
  return [menu, operation] {
    if (MainPanel* live = menu.Get()) (live->*operation)();
  };
}

platform::AnimationClip Fade(const std::string& name, float seconds, float from, float to) {
  // Two alpha keys, with the value in the first component. A length of zero puts both keys at time
  // 0, so such a clip needs equal ends, as the hidden one has.
  return {name, seconds, false, {{platform::TrackKind::Alpha, {{0, {from, 0, 0}}, {seconds, {to, 0, 0}}}}}};
}

void BuildBanner(GameObject& menuRoot, MainPanel& panel) {
  GameObject& banner = ui_kit::Element(menuRoot, "MarketingBanner", {{0, 1}, kBannerTopLeft, kBannerSize});
  GameObject& content = ui_kit::Element(banner, "MarketingContent", {{0.5f, 0.5f}, {0, 0}, kBannerSize});
  Piece(content, "Marketing Frame", {0, 0}, kBannerSize, 22, palette::kCard);
  // The picture is 180 - 12 = 168 units a side, which leaves 6 units of the frame showing all
  // round.
  GameObject& picture = ui_kit::Element(content, "MarketingButton", {{0.5f, 0.5f}, {0, 0}, kBannerSize - 12.0f});
  auto& image = picture.AddComponent<platform::RawImage>();
  picture.AddComponent<platform::Button>().onClick = OnPanel(panel, &MainPanel::MarketingClick);
  // The offset of 10 pushes the button out past the banner's top right corner. It is made after
  // the picture so that it lies over it and gets the tap where the two overlap.
  ui_kit::MakeButton(content, "MarketingCloseButton", "X", {{1, 1}, {10, 10}, {kCloseSize, kCloseSize}},
                     palette::kCoral, OnPanel(panel, &MainPanel::MarketingCloseClick));

  auto& animation = banner.AddComponent<platform::Animation>();
  animation.clips = {Fade("MarketingHidden", 0, 0, 0), Fade("MarketingOpen", kOpenSeconds, 0, 1),
                     Fade("MarketingClose", kCloseSeconds, 1, 0)};
  // Hidden until a picture arrives: the authored alpha stays 1, so the opening fades in fully.
  animation.Play("MarketingHidden");
  // Only the inner object is switched off. The animation and the gate sit on the banner itself,
  // which stays active.
  content.SetActive(false);
  auto& gate = banner.AddComponent<FadeGate>();
  gate.graphic = &image;
  gate.content = &content;

  panel.marketingImage = &image;
  panel.marketingAnimation = &animation;
}

void BuildLinkRow(GameObject& menuRoot, MainPanel& panel) {
  auto& moreGames = LinkButton(menuRoot, "MoreGamesButton", "", {-kRowSpacing, kRowBottom}, palette::kSky,
                               OnPanel(panel, &MainPanel::MoreGamesClick));
  DrawAppGrid(moreGames.gameObject());
  moreGames.gameObject().SetActive(false);  // the menu shows it before its first frame
  panel.moreGamesObj = &moreGames.gameObject();

  // The menu's rating link goes straight to the store page, as the rate-us pop-up's does.
  LinkButton(menuRoot, "RateButton", "\xE2\x98\x85", {0, kRowBottom}, palette::kSun, [] {
    // The instance is fetched at the tap; if there is none, the tap does nothing.
    if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->RateUs();
  });

  auto& share = LinkButton(menuRoot, "ShareButton", "", {kRowSpacing, kRowBottom}, palette::kMint,
                           OnPanel(panel, &MainPanel::ShareClick));
  // The texture's alpha gives the shape, so the panel carrying it is a plain square without
  // rounded corners.
  Piece(share.gameObject(), "Share Icon", {0, 0}, {40, 40}, 0).texture = ShareIcon();

  // The group starts 16 + 64 + 10 = 90 units above the menu's bottom edge and is three buttons and
  // two gaps high, 212 units. A fourth button would need a larger height here as well as its own
  // place.
  GameObject& group = ui_kit::Element(menuRoot, "ShareGroup",
                                      {{0.5f, 0}, {kRowSpacing, kRowBottom + kButtonSize + kGroupGap},
                                       {kButtonSize, 3 * kButtonSize + 2 * kGroupGap}});
  const float step = kButtonSize + kGroupGap;
  // Rows count upwards from the group's bottom edge, at 0, 74 and 148.
  auto place = [&](int fromBottom) { return Vector2{0, static_cast<float>(fromBottom) * step}; };
  DrawCamera(ui_kit::MakeButton(group, "InstagramButton", "", {{0.5f, 0}, place(0), {kButtonSize, kButtonSize}},
                                kInstagram, OnPanel(panel, &MainPanel::InstaClick))
                 .gameObject());
  DrawPlayScreen(ui_kit::MakeButton(group, "YoutubeButton", "", {{0.5f, 0}, place(1), {kButtonSize, kButtonSize}},
                                    kYoutube, OnPanel(panel, &MainPanel::YoutubeClick))
                     .gameObject());
  ui_kit::MakeButton(group, "FacebookButton", "f", {{0.5f, 0}, place(2), {kButtonSize, kButtonSize}}, kFacebook,
                     OnPanel(panel, &MainPanel::FBClick));
  group.SetActive(false);
  panel.shareObj = &group;
}

}  // namespace

// Meant to run once per menu: each call adds a new set of objects and points the panel's fields at
// the newest.
void BuildMenuLinks(GameObject& menuRoot, MainPanel& panel) {
  BuildBanner(menuRoot, panel);
  BuildLinkRow(menuRoot, panel);
}
