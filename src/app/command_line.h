#pragma once
// The program's command line. A bad flag or value is one line of text and exit status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/render_quality.h"

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<uint64_t> seed;
  std::optional<double> seconds;  // headless: how much game time to run
  std::optional<int> frames;      // headless: how many frames; windowed: with --screenshot
  double frameDt = 1.0 / 60.0;    // headless frame time
  std::optional<std::string> dataDir;
  int fps = 60;
  std::optional<int> width;  // else the window fits the screen (or comes back where it was)
  std::optional<int> height;
  bool fullscreen = false;
  platform::RenderQuality quality = platform::RenderQuality::Automatic;
  std::optional<std::string> screenshot;
  bool bot = false;                   // the built-in bot plays
  std::optional<std::string> script;  // a play script to run; "-" reads standard input
  std::optional<double> soakReport;   // headless: game seconds between two soak samples
  bool logStdout = false;             // a window's run prints its whole log, as headless runs do
  std::optional<std::string> services;  // our game-services server, above config.json
};

struct CommandLineError {
  std::string message;
};

std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
