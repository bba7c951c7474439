/*
 * Checks the arithmetic that decides where the window opens, using plain rectangles as screens.
 * One test feeds requests and screen lists to Place, one shifts a place until its borders fit as
 * well, and one turns a place into text and back. The expected numbers follow from the screen
 * rectangles, so a change to the margin, the 9:16 shape or the rounding shows up here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/interface/window_placement.h"

namespace {

using platform::ScreenArea;
using platform::WindowPlace;
using platform::WindowPlacement;
using platform::WindowRequest;

// A laptop's 1366 x 768 with a 27-pixel panel, an old 1280 x 1024 monitor, a full-HD screen
// beside it on the right.
const ScreenArea kLaptop{0, 27, 1366, 741};
const ScreenArea kSquare{0, 0, 1280, 1024};
const ScreenArea kFullHd{0, 0, 1920, 1080};
const ScreenArea kRightOfLaptop{1366, 0, 1920, 1080};

// The fullscreen flag is part of the text, so comparing two strings compares the whole place and a
// failure prints numbers a person can read.
std::string Show(const WindowPlace& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
         std::to_string(p.height) + (p.fullscreen ? " fullscreen" : "");
}

// Traced for the laptop: nine tenths of 741 is 666, nine sixteenths of that rounds to 375, and the
// space left over is halved, giving x = (1366 - 375) / 2 = 495 and y = 27 + 37 = 64. The
// remembered 600 x 960 shrinks to the same height, so its width becomes 600 * 666 / 960 = 416.
TEST(WindowPlacementTest, TheWindowFitsTheScreenKeepsItsShapeAndComesBackInsideIt) {
  struct Case {
    const char* what;
    WindowRequest request;
    std::vector<ScreenArea> screens;
    WindowPlace expected;
  } cases[] = {
      {"a laptop: nine tenths of the usable height, 9:16, centred below the panel", {}, {kLaptop},
       {495, 64, 375, 666}},
      {"a 1280 x 1024 monitor", {}, {kSquare}, {381, 51, 518, 921}},
      {"a tall screen never gets more than the phone's reference size", {}, {kFullHd}, {690, 60, 540, 960}},
      {"a screen too narrow for the shape: the width decides", {}, {{0, 0, 400, 1000}}, {20, 180, 360, 640}},
      {"no screen known (offscreen): the reference size", {}, {}, {0, 0, 540, 960}},
      {"--width alone: the height keeps 9:16", {.width = 450}, {kFullHd}, {735, 140, 450, 800}},
      {"--width and --height win over the screen and the memory",
       {.width = 320, .height = 200, .remembered = WindowPlace{5, 5, 600, 900, true}}, {kLaptop},
       {523, 297, 320, 200}},
      {"remembered and still on screen: exactly there", {.remembered = WindowPlace{100, 40, 400, 700}}, {kLaptop},
       {100, 40, 400, 700}},
      {"remembered half off the right edge: slid back in", {.remembered = WindowPlace{1200, 40, 400, 700}},
       {kLaptop}, {966, 40, 400, 700}},
      {"remembered from a bigger screen: shrunk in its own shape to this one",
       {.remembered = WindowPlace{0, 0, 600, 960}}, {kLaptop}, {0, 27, 416, 666}},
      {"remembered on the second screen, still there", {.remembered = WindowPlace{2000, 50, 540, 960}},
       {kLaptop, kRightOfLaptop}, {2000, 50, 540, 960}},
      {"remembered on a second screen that is gone: opened fresh", {.remembered = WindowPlace{2000, 50, 540, 960}},
       {kLaptop}, {495, 64, 375, 666}},
      {"remembered fullscreen comes back fullscreen", {.remembered = WindowPlace{100, 40, 400, 700, true}},
       {kLaptop}, {100, 40, 400, 700, true}},
      {"--fullscreen", {.fullscreen = true}, {kLaptop}, {495, 64, 375, 666, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(WindowPlacement::Place(c.request, c.screens)), Show(c.expected)) << c.what;
}

// The corner is the frame's; the borders a window manager draws must fit on the screen too.
TEST(WindowPlacementTest, TheWholeFrameIsMovedOntoTheScreenItIsMostlyOn) {
  // Together the borders take 25 pixels of height and 2 of width. The low window therefore rises
  // to 1024 - 921 - 25 = 78, and the one on the second screen moves left to 1366 + 1920 - 540 - 2
  // = 2744. A frame that touches no screen stays where it was.
  const platform::FrameBorders openbox{20, 1, 5, 1};
  struct Case {
    const char* what;
    WindowPlace place;
    std::vector<ScreenArea> screens;
    WindowPlace fits;
  } cases[] = {
      {"already on", {381, 51, 518, 921}, {kSquare}, {381, 51, 518, 921}},
      {"bottom edge past the screen", {381, 103, 518, 921}, {kSquare}, {381, 78, 518, 921}},
      {"right edge past the second screen", {3000, 0, 540, 960}, {kLaptop, kRightOfLaptop}, {2744, 0, 540, 960}},
      {"on no screen", {-5000, 0, 540, 960}, {kSquare}, {-5000, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowPlacement::FrameOnScreen(c.place, openbox, c.screens), c.fits)
        << WindowPlacement::Format(WindowPlacement::FrameOnScreen(c.place, openbox, c.screens));
  }
}

// Parse has to accept the newline that Format adds. A negative corner is valid, but a zero or huge
// size, a flag other than 0 or 1, a fraction, or a missing or extra field gives no place at all.
TEST(WindowPlacementTest, ThePlaceIsKeptAsOneLineAndAnythingElseIsIgnored) {
  const WindowPlace place{-20, 35, 375, 666, true};
  EXPECT_EQ(WindowPlacement::Format(place), "-20 35 375 666 1\n");
  EXPECT_EQ(WindowPlacement::Parse(WindowPlacement::Format(place)), place);
  for (const char* text : {"", "1 2 3", "10 10 400 700 1 extra", "10 10 0 700 0", "10 10 400 99999 0",
                           "10 10 400 700 2", "ten 10 400 700 0", "10 10 400.5 700 0"})
    EXPECT_EQ(WindowPlacement::Parse(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
