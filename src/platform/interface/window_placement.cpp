/*
 * Works out the window's position and size from a request and the screens' usable areas, and
 * converts a place to and from one line of text. A size asked for comes first, then the remembered
 * place, then a fresh one. Remembered places and framed windows share the same step, which picks
 * the screen they overlap most and fits them into it.
 */
#include "platform/interface/window_placement.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {
namespace {

// The length two spans share: 0 to 100 and 60 to 160 share 40. Spans apart give a negative
// difference, raised to 0.
int Overlap(int from1, int length1, int from2, int length2) {
  return std::max(0, std::min(from1 + length1, from2 + length2) - std::max(from1, from2));
}

long long SharedArea(const WindowPlace& place, const ScreenArea& screen) {
  return static_cast<long long>(Overlap(place.x, place.width, screen.x, screen.width)) *
         Overlap(place.y, place.height, screen.y, screen.height);
}

// Without a screen the place stays at 0, 0.
WindowPlace Centred(int width, int height, const std::optional<ScreenArea>& screen) {
  WindowPlace place{0, 0, width, height};
  if (screen) {
    place.x = screen->x + (screen->width - width) / 2;
    place.y = screen->y + (screen->height - height) / 2;
  }
  return place;
}

int Scaled(int side, int to, int from) { return static_cast<int>(std::lround(static_cast<double>(side) * to / from)); }

// Needs at least one side in the request, which Place checks. A missing side follows from the
// other: height 900 gives 900 * 9 / 16 = 506.25, so width 506. Two given sides are taken as they
// are.
WindowPlace Asked(const WindowRequest& request, const std::optional<ScreenArea>& main) {
  using W = WindowPlacement;
  const int width = request.width ? *request.width : Scaled(*request.height, W::kShapeWidth, W::kShapeHeight);
  const int height = request.height ? *request.height : Scaled(*request.width, W::kShapeHeight, W::kShapeWidth);
  return Centred(width, height, main);
}

WindowPlace Fresh(const std::optional<ScreenArea>& main) {
  using W = WindowPlacement;
  if (!main) return Centred(W::kReferenceWidth, W::kReferenceHeight, main);
  // The height leads: a 1280 x 800 screen gives min(960, 720) = 720 and a width of 405.
  int height = std::min(W::kReferenceHeight, static_cast<int>(static_cast<float>(main->height) * W::kShareOfScreen));
  int width = Scaled(height, W::kShapeWidth, W::kShapeHeight);
  const int widest = static_cast<int>(static_cast<float>(main->width) * W::kShareOfScreen);
  // On a narrow screen the width leads instead: 360 x 1000 first gives 506 x 900, above the widest
  // 324, so the window becomes 324 x 576.
  if (width > widest) width = widest, height = Scaled(width, W::kShapeHeight, W::kShapeWidth);
  return Centred(width, height, main);
}

// Too big for the screen: shrunk in its own proportions to the share a fresh window gets. Then
// slid along each side until it lies wholly inside.
WindowPlace Inside(WindowPlace place, const ScreenArea& screen) {
  using W = WindowPlacement;
  if (place.width > screen.width || place.height > screen.height) {
    const int tallest = static_cast<int>(static_cast<float>(screen.height) * W::kShareOfScreen);
    const int widest = static_cast<int>(static_cast<float>(screen.width) * W::kShareOfScreen);
    // The other side is scaled first, while the old length is still there to divide by. On a 1280
    // x 800 screen, 2000 x 1000 becomes 1440 x 720 here and 1152 x 576 on the next line.
    if (place.height > tallest) place.width = Scaled(place.width, tallest, place.height), place.height = tallest;
    if (place.width > widest) place.height = Scaled(place.height, widest, place.width), place.width = widest;
  }
  // The size fits the screen by now, so the upper bound is not below the lower one, as std::clamp
  // requires.
  place.x = std::clamp(place.x, screen.x, screen.x + screen.width - place.width);
  place.y = std::clamp(place.y, screen.y, screen.y + screen.height - place.height);
  return place;
}

std::optional<WindowPlace> Recalled(const WindowPlace& remembered, const std::vector<ScreenArea>& screens) {
  // With no screens known there is nothing to fit against, and the place is kept.
  if (screens.empty()) return remembered;
  const ScreenArea* best = nullptr;
  long long bestArea = 0;
  // Starting from area 0 with a strict comparison, a screen that only touches the place does not
  // count, and the earlier screen wins a tie.
  for (const ScreenArea& screen : screens)
    if (long long area = SharedArea(remembered, screen); area > bestArea) best = &screen, bestArea = area;
  if (best == nullptr) return std::nullopt;
  return Inside(remembered, *best);
}

}  // namespace

WindowPlace WindowPlacement::Place(const WindowRequest& request, const std::vector<ScreenArea>& screens) {
  std::optional<ScreenArea> main;
  if (!screens.empty()) main = screens.front();
  const bool asked = request.width || request.height;
  std::optional<WindowPlace> place;
  if (asked) {
    place = Asked(request, main);
  } else if (request.remembered) {
    place = Recalled(*request.remembered, screens);
  }
  if (!place) place = Fresh(main);
  // A remembered fullscreen flag holds even when the remembered place lay on no screen and a fresh
  // one replaced it.
  place->fullscreen = request.fullscreen || (!asked && request.remembered && request.remembered->fullscreen);
  return *place;
}

WindowPlace WindowPlacement::FrameOnScreen(const WindowPlace& place, const FrameBorders& frame,
                                           const std::vector<ScreenArea>& screens) {
  const int across = frame.left + frame.right;
  const int down = frame.top + frame.bottom;
  // Fits the window with its borders, then takes the borders off again. With borders of 30 on top
  // and 1 elsewhere, 800 x 600 at 700, 300 becomes 802 x 631; a 1280 x 800 screen at the origin
  // slides it to 478, 169, and the inner size stays 800 x 600.
  const WindowPlace outer{place.x, place.y, place.width + across, place.height + down, place.fullscreen};
  std::optional<WindowPlace> moved = Recalled(outer, screens);
  if (!moved) return place;
  return {moved->x, moved->y, moved->width - across, moved->height - down, place.fullscreen};
}

std::string WindowPlacement::Format(const WindowPlace& place) {
  std::ostringstream text;
  text << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' ' << (place.fullscreen ? 1 : 0)
       << '\n';
  return text.str();
}

std::optional<WindowPlace> WindowPlacement::Parse(const std::string& text) {
  std::istringstream in(text);
  WindowPlace place;
  int fullscreen = -1;
  if (!(in >> place.x >> place.y >> place.width >> place.height >> fullscreen)) return std::nullopt;
  std::string rest;
  // The line break that Format writes is skipped as white space; a sixth word makes the text
  // invalid.
  if (in >> rest) return std::nullopt;
  // Both limits are themselves allowed. The position has no limits here, since Place moves the
  // window onto a screen.
  if (place.width < 64 || place.height < 64 || place.width > 16384 || place.height > 16384) return std::nullopt;
  if (fullscreen != 0 && fullscreen != 1) return std::nullopt;
  place.fullscreen = fullscreen == 1;
  return place;
}

}  // namespace platform
