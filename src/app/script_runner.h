#pragma once
// Runs a parsed play script against the running game. Everything goes through the game's own
// paths: taps are pointer presses and releases queued into the engine's input on two
// consecutive frames, so the game's input code and the interface's button dispatch handle them;
// time passes only by running frames of `frameDt`.
// Stops at the first command that cannot be done or whose expectation fails.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/script_command.h"
#include "app/script_log_watch.h"
#include "app/script_pickup_clock.h"
#include "platform/desktop/sdl_gamepads.h"
#include "platform/desktop/virtual_gamepad.h"
#include "platform/interface/key_controls.h"
#include "platform/objects/math.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace platform {
class Engine;
}

namespace script {

class ScriptRunner {
 public:
  // Runs one frame and writes its picture to the path; the reason when it was not written.
  using ScreenshotTaker = std::function<std::optional<std::string>(const std::string& path)>;

  // Printed lines (dumps, preference reads) go to `out`.
  ScriptRunner(platform::Engine& engine, double frameDt, std::ostream& out);

  // The scripted ad network the game was started with; ad commands fail without one.
  void UseAds(ScriptedRewardedVideo* ads) { ads_ = ads; }
  // Without one (headless), a screenshot command fails.
  void UseScreenshots(ScreenshotTaker taker) { screenshot_ = std::move(taker); }
  // Headless, no backend reads SDL's events: the runner hands the stand-in gamepad's to the game.
  void ReadGamepadEvents() { readGamepadEvents_ = true; }

  std::optional<Failure> Run(const std::vector<Command>& commands);

  // Game time may stand still (a pause, a video) while a script waits in game time; past this
  // much real time without progress the wait is taken for a stuck script, not a slow game.
  static constexpr double kStallRealSeconds = 60;

 private:
  // Why a command failed; nullopt when it was done.
  using Outcome = std::optional<std::string>;

  Outcome Do(const WaitGameSeconds& command);
  Outcome Do(const WaitRealSeconds& command);
  Outcome Do(const WaitFrames& command);
  Outcome Do(const TapScreen& command);
  Outcome Do(const TapFloor& command);
  Outcome Do(const PressButton& command);
  Outcome Do(const ReadPref& command);
  Outcome Do(const WritePref& command);
  Outcome Do(const SetAdAvailable& command);
  Outcome Do(const SetAdShows& command);
  Outcome Do(const AnswerAd& command);
  Outcome Do(const AnswerAdLate& command);
  Outcome Do(const SetAdReward& command);
  Outcome Do(const ClickAd& command);
  Outcome Do(const ExpectLog& command);
  Outcome Do(const DumpState& command);
  Outcome Do(const Screenshot& command);
  Outcome Do(const SetFeedUrl& command);
  Outcome Do(const ForceNetwork& command);
  Outcome Do(const SetCloudAnswer& command);
  Outcome Do(const SetSignInFails& command);
  Outcome Do(const BotPlays& command);
  Outcome Do(const TypeText& command);
  Outcome Do(const ChangeFocus& command);
  Outcome Do(const PeerNotice& command);
  Outcome Do(const HoldWeb& command);
  Outcome Do(const AnswerWeb& command);
  Outcome Do(const SetClock& command);
  Outcome Do(const WaitForPanel& command);
  Outcome Do(const KeyboardKey& command);
  Outcome Do(const PlugGamepad& command);
  Outcome Do(const PressGamepadButton& command);
  Outcome Do(const MoveGamepadStick& command);
  Outcome NeedGamepad() const;

  Outcome RunFrame();
  // Runs frames until `done` holds (checked before each frame and after the last) or `seconds`
  // of game time have passed; `wasDone` says which. Fails only when the frames cannot run on.
  Outcome RunGameTime(double seconds, const std::function<bool()>& done, bool& wasDone);
  // A press on one frame and the release on the next; `afterPress` may fail the tap in between.
  Outcome Tap(platform::Vector2 point, const std::function<Outcome()>& afterPress = {});
  Outcome NeedAds() const;
  Outcome NeedPlayingVideo() const;
  void FinishVideo(ScriptedRewardedVideo::Outcome outcome);
  // A reward owed after the close, paid once its real time has come.
  void PayLateRewardWhenDue();
  bool PanelShown(const std::string& name) const;

  platform::Engine& engine_;
  double frameDt_;
  std::ostream& out_;
  ScriptedRewardedVideo* ads_ = nullptr;
  bool showsFail_ = false;
  std::optional<double> lateRewardAt_;  // real time
  ScreenshotTaker screenshot_;
  ScriptLogWatch log_;
  std::optional<Bot> bot_;
  ScriptPickupClock pickups_;
  platform::KeyControls keys_;
  std::optional<platform::VirtualGamepad> gamepad_;
  std::optional<platform::SdlGamepads> gamepadEvents_;
  bool readGamepadEvents_ = false;
};

}  // namespace script
