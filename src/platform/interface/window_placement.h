#pragma once
// Where the desktop window opens and how big: a pure rule over the screens' usable areas, so it
// is the same for every window system and can be checked without one.
// Offers: Place, from the size asked on the command line, the place remembered from the last
// run and the screens; the text form the place is remembered in.
// Relies on: nothing. Limits: whole pixels; the usable areas come from the window system (they
// leave out panels and docks) and the first one is the main screen.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlace&) const = default;
};

// What a window manager draws around the window (title bar, edges), in pixels.
struct FrameBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

struct WindowRequest {
  std::optional<int> width{};   // --width
  std::optional<int> height{};  // --height
  bool fullscreen = false;      // --fullscreen
  std::optional<WindowPlace> remembered{};
};

class WindowPlacement {
 public:
  // The phone's portrait shape, and its reference size when no screen is known (offscreen).
  static constexpr int kShapeWidth = 9;
  static constexpr int kShapeHeight = 16;
  static constexpr int kReferenceWidth = 540;
  static constexpr int kReferenceHeight = 960;
  // A share of the usable height that leaves room for the title bar above the window.
  static constexpr float kShareOfScreen = 0.9f;

  // A size asked for wins (the other side keeps the 9:16 shape), centred on the main screen;
  // else the remembered place, moved and shrunk back inside the screen it was mostly on, or
  // opened fresh when it is on none; else the phone's shape at the share of the main screen,
  // never above the reference size. Fullscreen when asked, or remembered without a size asked.
  static WindowPlace Place(const WindowRequest& request, const std::vector<ScreenArea>& screens);

  // `place` with x and y the frame's top-left corner (as a window manager places a new window),
  // moved and shrunk as Place moves a remembered one until the whole frame, borders included,
  // lies on the screen it is mostly on. Unchanged when it is on no screen (none are known).
  static WindowPlace FrameOnScreen(const WindowPlace& place, const FrameBorders& frame,
                                   const std::vector<ScreenArea>& screens);

  // "x y width height fullscreen(0/1)", x and y the frame's corner; nullopt for anything else
  // (a file from elsewhere).
  static std::string Format(const WindowPlace& place);
  static std::optional<WindowPlace> Parse(const std::string& text);
};

}  // namespace platform
