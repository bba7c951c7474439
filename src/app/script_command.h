#pragma once
// One line of a play script, parsed: what to do, and the line it came from for error messages.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ads.h"
#include "platform/math.h"
#include "platform/prefs.h"

namespace script {

// Frames run until this much scaled game time has passed.
struct WaitGameSeconds {
  double seconds = 0;
};
// Frames run until this much real time has passed (game time may stand still meanwhile).
struct WaitRealSeconds {
  double seconds = 0;
};
struct WaitFrames {
  int frames = 0;
};
// A press and a release on two consecutive frames, at a screen point (pixels, bottom-left origin).
struct TapScreen {
  platform::Vector2 point{0, 0};
};
// A tap on the screen point where the main camera sees the floor point (x, 0, z).
struct TapFloor {
  float x = 0;
  float z = 0;
};
// A tap on the centre of the live, visible, interactable button of that object name.
struct PressButton {
  std::string name;
};
struct ReadPref {
  std::string key;
};
struct WritePref {
  std::string key;
  platform::PrefValue value;
};
struct SetAdAvailable {
  bool available = false;
};
// How later shows go: they play (and wait for an answer) or fail at once with `error`.
struct SetAdShows {
  std::optional<platform::AdError> failure;
};
// Ends the video that plays: watched to the end (rewarded) or closed early.
struct AnswerAd {
  bool rewarded = false;
};
// A log line with exactly this text, within `seconds` of game time.
struct ExpectLog {
  double seconds = 0;
  std::string text;
  bool prefix = false;  // written with a trailing '*': any line that begins with `text`
};
struct DumpState {};
struct Screenshot {
  std::string path;
};
struct SetFeedUrl {
  std::string url;
};
// nullopt: the network interfaces answer again.
struct ForceNetwork {
  std::optional<bool> reachable;
};
struct SetSignInFails {
  bool fails = false;
};
// The built-in bot plays (taps, buttons) during the frames the script runs.
struct BotPlays {
  bool on = false;
};

using Action = std::variant<WaitGameSeconds, WaitRealSeconds, WaitFrames, TapScreen, TapFloor, PressButton,
                            ReadPref, WritePref, SetAdAvailable, SetAdShows, AnswerAd, ExpectLog, DumpState,
                            Screenshot, SetFeedUrl, ForceNetwork, SetSignInFails, BotPlays>;

struct Command {
  int line = 0;
  Action action;
};

// Why a script stopped: the line (0 for the script as a whole) and what went wrong.
struct Failure {
  int line = 0;
  std::string message;
};

}  // namespace script
