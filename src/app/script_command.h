#pragma once
// One line of a play script, parsed: what to do, and the line it came from for error messages.
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/virtual_gamepad.h"
#include "platform/interface/key_controls.h"
#include "platform/outside/ads.h"
#include "platform/outside/cloud.h"
#include "platform/objects/math.h"
#include "platform/outside/network.h"
#include "platform/storage/prefs.h"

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
// Ends the video that plays watched to the end, but closed first and rewarded `seconds` of real
// time after the close.
struct AnswerAdLate {
  double seconds = 0;
};
// What later rewards pay out.
struct SetAdReward {
  platform::AdPlacement placement;
};
// The player taps the video that plays.
struct ClickAd {
  std::string name;
};
// A log line with exactly this text, within `seconds` of game time.
struct ExpectLog {
  double seconds = 0;
  std::string text;
  bool prefix = false;  // written with a trailing '*': any line that begins with `text`
};
// The state as one JSON line: every field, or only those named.
struct DumpState {
  std::vector<std::string> fields;
};
struct Screenshot {
  std::string path;
};
struct SetFeedUrl {
  std::string url;
};
// nullopt: the network interfaces answer again.
struct ForceNetwork {
  std::optional<platform::NetworkReachability> answer;
};
// What the cloud services' dependency check answers from now on; nullopt: a task that fails
// without a status.
struct SetCloudAnswer {
  std::optional<platform::DependencyStatus> status;
};
// The application loses or regains the focus: the pause notices of the operating system.
struct ChangeFocus {
  bool focused = true;
};
// A network peer connects or disconnects.
struct PeerNotice {
  bool connected = true;
};
// Web requests whose address begins with `prefix` are kept from finishing, or let go again.
struct HoldWeb {
  std::string prefix;
  bool hold = true;
};
// Web requests whose address begins with `prefix` get this status and the file's body instead
// of going out; the file is read with the script, before the first frame.
struct AnswerWeb {
  std::string prefix;
  long status = 200;
  std::string file;
  std::string body;
};
// The local wall-clock time the game reads for its date rules, as a moment.
struct SetClock {
  std::time_t moment = 0;
};
// Frames run until the screen panel of that name is shown (or, with `shown` false, is not), for
// at most `seconds` of game time.
struct WaitForPanel {
  std::string name;
  bool shown = true;
  double seconds = 0;
};
struct SetSignInFails {
  bool fails = false;
};
// Keyboard text in one frame: typed text, Backspace pressed `erase` times, or Return.
struct TypeText {
  std::string text;
  int erase = 0;
  bool enter = false;
};
// The built-in bot plays (taps, buttons) during the frames the script runs.
struct BotPlays {
  bool on = false;
};

// A key goes down, comes up, or is pressed (down and up before one frame, which runs).
struct KeyboardKey {
  enum class Stroke { Press, Down, Up };
  platform::Key key = platform::Key::Space;
  bool shift = false;
  Stroke stroke = Stroke::Press;
};
// The stand-in gamepad is plugged in or pulled out (one frame runs to let the game see it).
struct PlugGamepad {
  bool plugged = true;
};
// A button of the stand-in gamepad pressed: down on one frame, up on the next.
struct PressGamepadButton {
  platform::VirtualGamepad::Button button = platform::VirtualGamepad::Button::A;
};
// The stand-in gamepad's left stick held at this point (each axis -1 to 1, y up) until moved again.
struct MoveGamepadStick {
  platform::Vector2 stick{0, 0};
};

using Action = std::variant<WaitGameSeconds, WaitRealSeconds, WaitFrames, TapScreen, TapFloor, PressButton,
                            ReadPref, WritePref, SetAdAvailable, SetAdShows, AnswerAd, AnswerAdLate, SetAdReward,
                            ClickAd, ExpectLog, DumpState, Screenshot, SetFeedUrl, ForceNetwork, SetCloudAnswer,
                            SetSignInFails, BotPlays, ChangeFocus, PeerNotice, HoldWeb, AnswerWeb, SetClock,
                            WaitForPanel, KeyboardKey, PlugGamepad, PressGamepadButton, MoveGamepadStick, TypeText>;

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
