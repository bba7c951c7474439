/*
 * Carries out parsed commands in order against the running engine. Run sends each action to its Do
 * overload, which returns an empty Outcome on success or a message that stops the script at that
 * line. Frames advance only through RunFrame, which queues key and gamepad input before the
 * engine's frame and does the follow-up work after it. Waits, taps and key presses are built on
 * RunFrame, while many other commands just change state and leave it to a later command to run
 * frames. The scripted ad network, the log watch and the pickup clock keep their state from one
 * command to the next.
 */
#include "app/script_runner.h"

#include <chrono>
#include <cstdio>

#include "app/script_button_finder.h"
#include "app/script_state_dump.h"
#include "platform/objects/application.h"
#include "platform/rendering/camera.h"
#include "platform/outside/cloud.h"
#include "platform/objects/engine.h"
#include "platform/outside/game_services.h"
#include "platform/interface/input.h"
#include "platform/outside/network.h"
#include "platform/storage/prefs.h"
#include "platform/interface/ui.h"
#include "platform/objects/wall_clock.h"
#include "platform/outside/web_answers.h"
#include "services/config_values.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace script {
namespace {

// Clock sums of float frame times land a hair off the exact figure; a wait of 1 s at 60 frames a
// second is 60 frames, not 61.
constexpr double kTimeTolerance = 1e-6;

// %g keeps six significant digits and drops trailing zeros, so 10 prints as "10" and 0.5 as "0.5";
// the result fits the buffer for any double.
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string PointText(platform::Vector2 point) { return "(" + Decimal(point.x) + ", " + Decimal(point.y) + ")"; }

// The edges belong to the screen: on a width of 1080, x = 1080 still counts.
bool OnScreen(platform::Vector2 point, platform::Vector2 screen) {
  return point.x >= 0 && point.y >= 0 && point.x <= screen.x && point.y <= screen.y;
}

// The type goes first, so an int 1 and a float 1 can be told apart in the output.
std::string PrefText(const platform::PrefValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return "int " + std::to_string(*number);
  if (const auto* number = std::get_if<float>(&value)) return "float " + ScriptStateDump::Number(*number).dump();
  return "string " + std::get<std::string>(value);
}

}  // namespace

ScriptRunner::ScriptRunner(platform::Engine& engine, double frameDt, std::ostream& out)
    : engine_(engine), frameDt_(frameDt), out_(out) {}

std::optional<Failure> ScriptRunner::Run(const std::vector<Command>& commands) {
  for (const Command& command : commands) {
    // The action's type selects the Do overload at compile time, so an action without one does not
    // build.
    Outcome outcome = std::visit([this](const auto& action) { return Do(action); }, command.action);
    if (outcome) return Failure{command.line, std::move(*outcome)};
  }
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::RunFrame() {
  if (bot_) bot_->BeforeFrame();
  // The keys are written through the queue, after the bot has had its turn and before the frame
  // starts.
  engine_.QueueInput([this](platform::InputState& input) { keys_.Write(input); });
  if (gamepadEvents_) {
    // The gamepad starts its new frame before its events are pumped, so that what arrives now
    // belongs to the frame about to run.
    gamepadEvents_->BeginFrame();
    gamepadEvents_->PumpOwnEvents();
    engine_.QueueInput([this](platform::InputState& input) { gamepadEvents_->Write(input); });
  }
  engine_.RunFrame(frameDt_);
  // Comes after the frame, not before it: a key press command calls Press and Release and only
  // then RunFrame, and both must still be there when Write runs.
  keys_.BeginFrame();
  // The cloud check answers on a worker; waiting for it here puts its log line on the frame that
  // started it, so a run repeats line for line however busy the machine is.
  platform::Cloud::WaitForChecks();
  // Runs on the finished frame, so a pickup's age counts from the end of the frame that brought
  // it.
  pickups_.Look(engine_.world(), engine_.clock().realTime());
  PayLateRewardWhenDue();
  // Asked last, so the follow-up work above is done for the closing frame too.
  if (engine_.QuitRequested()) return "the window was closed";
  return std::nullopt;
}

void ScriptRunner::PayLateRewardWhenDue() {
  // The tolerance lets a clock that has summed up to 11.9999995 count as having reached 12.
  if (!lateRewardAt_ || engine_.clock().realTime() + kTimeTolerance < *lateRewardAt_) return;
  // Cleared before the payment, so whatever the payment sets off finds no reward pending and it
  // cannot be paid twice.
  lateRewardAt_.reset();
  ads_->PayLateReward();
}

// Runs frames until done() holds or the game time is over. Both endings return an empty Outcome,
// so wasDone tells the caller which it was; a message means the run itself failed.
ScriptRunner::Outcome ScriptRunner::RunGameTime(double seconds, const std::function<bool()>& done, bool& wasDone) {
  const platform::Clock& clock = engine_.clock();
  const double end = clock.time() + seconds - kTimeTolerance;
  double progressAt = clock.realTime();
  double lastTime = clock.time();
  for (;;) {
    // The condition is asked before the clock, so one that comes true in the last frame still
    // counts. With 0 seconds it is asked once and no frame runs.
    wasDone = done();
    if (wasDone || clock.time() >= end) return std::nullopt;
    if (Outcome failure = RunFrame()) return failure;
    // Each step of game time moves the mark, so the limit applies to one unbroken standstill and
    // not to the sum of several pauses. Without the limit a paused game would keep this loop
    // running forever.
    if (clock.time() > lastTime) {
      lastTime = clock.time();
      progressAt = clock.realTime();
    } else if (clock.realTime() - progressAt > kStallRealSeconds) {
      return "game time stood still for " + Decimal(kStallRealSeconds) +
             " real seconds (time scale 0); 'wait N real-seconds' or 'wait N frames' run on without it";
    }
  }
}

ScriptRunner::Outcome ScriptRunner::Do(const WaitGameSeconds& command) {
  bool ignored = false;
  return RunGameTime(command.seconds, [] { return false; }, ignored);
}

ScriptRunner::Outcome ScriptRunner::Do(const WaitRealSeconds& command) {
  // Measured on the real clock, which runs on while game time is paused, so the standstill check
  // of RunGameTime is not needed.
  const double end = engine_.clock().realTime() + command.seconds - kTimeTolerance;
  while (engine_.clock().realTime() < end)
    if (Outcome failure = RunFrame()) return failure;
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const WaitFrames& command) {
  for (int frame = 0; frame < command.frames; ++frame)
    if (Outcome failure = RunFrame()) return failure;
  return std::nullopt;
}

// A tap takes two frames, one with the pointer going down and one with it going up. afterPress
// runs between them, while the pointer is still held, and a message from it ends the tap.
ScriptRunner::Outcome ScriptRunner::Tap(platform::Vector2 point, const std::function<Outcome()>& afterPress) {
  const platform::Vector2 screen = engine_.input().screenSize;
  // Checked before anything is queued, so a refused tap runs no frame.
  if (!OnScreen(point, screen))
    return "the point " + PointText(point) + " is off the screen (" + Decimal(screen.x) + " x " +
           Decimal(screen.y) + ")";
  // Pointer and touch fields are filled alike, so code reading either sees the same tap. The point
  // is captured by value, which keeps the queued function independent of this call.
  engine_.QueueInput([point](platform::InputState& input) {
    input.pointerWentDown = true;
    input.pointerHeld = true;
    input.pointerWentUp = false;
    input.pointerPosition = point;
    input.touches = {platform::Touch{0, point, platform::TouchPhase::Began}};
  });
  if (Outcome failure = RunFrame()) return failure;
  if (afterPress)
    if (Outcome failure = afterPress()) return failure;
  engine_.QueueInput([point](platform::InputState& input) {
    input.pointerWentDown = false;
    input.pointerHeld = false;
    input.pointerWentUp = true;
    input.pointerPosition = point;
    input.touches = {platform::Touch{0, point, platform::TouchPhase::Ended}};
  });
  return RunFrame();
}

ScriptRunner::Outcome ScriptRunner::Do(const TapScreen& command) { return Tap(command.point); }

// Text, erased characters and Enter all go into the input of a single frame.
ScriptRunner::Outcome ScriptRunner::Do(const TypeText& command) {
  engine_.QueueInput([command](platform::InputState& input) {
    input.typedText = command.text;
    input.erasedCharacters = command.erase;
    input.enterPressed = command.enter;
  });
  return RunFrame();
}

ScriptRunner::Outcome ScriptRunner::Do(const TapFloor& command) {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return std::string("there is no main camera to look at the floor through");
  // The floor is the plane y = 0, and the command's two numbers are x and z.
  const platform::Vector3 seen = camera->WorldToScreenPoint({command.x, 0, command.z}, engine_.input().screenSize);
  const std::string floorPoint = PointText({command.x, command.z});
  // Has to be ruled out before the tap, because x and y alone do not show that the point lies
  // behind the camera.
  if (seen.z <= 0) return "the floor point " + floorPoint + " is behind the main camera";
  return Tap({seen.x, seen.y});
}

ScriptRunner::Outcome ScriptRunner::Do(const PressButton& command) {
  auto found = ScriptButtonFinder::Find(engine_.world(), command.name);
  if (auto* problem = std::get_if<std::string>(&found)) return *problem;
  // Held as a handle because the frame between press and check may destroy the button; the lambda
  // below tests it again before using it.
  platform::Handle<platform::Button> button = std::get<platform::Handle<platform::Button>>(found);
  auto rect = platform::UiSystem::ScreenRect(button->gameObject(), engine_.input().screenSize);
  if (!rect) return "button " + command.name + " has no place on the screen";
  const platform::Vector2 centre = rect->center();
  // Capturing by reference is fine, since Tap calls this before it returns. A button that is not
  // pressed while the pointer is down on its centre did not receive the tap.
  return Tap(centre, [&]() -> Outcome {
    if (button && button->IsPressed()) return std::nullopt;
    return "button " + command.name + " did not take the tap at " + PointText(centre) + ": something covers it";
  });
}

ScriptRunner::Outcome ScriptRunner::Do(const ReadPref& command) {
  const platform::PrefsStore* store = platform::Prefs::Current();
  if (store == nullptr) return std::string("there is no preferences store");
  const auto entries = store->Entries();
  auto found = entries.find(command.key);
  // A missing key is reported as "absent" and is no failure. std::endl flushes, so a program
  // reading the output gets the line at once.
  out_ << "pref " << command.key << ' ' << (found != entries.end() ? PrefText(found->second) : "absent") << std::endl;
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const WritePref& command) {
  if (platform::Prefs::Current() == nullptr) return std::string("there is no preferences store");
  // The alternative held picks the setter, so the value is stored with the type the script named.
  if (const auto* number = std::get_if<int32_t>(&command.value))
    platform::Prefs::SetInt(command.key, *number);
  else if (const auto* real = std::get_if<float>(&command.value))
    platform::Prefs::SetFloat(command.key, *real);
  else
    platform::Prefs::SetString(command.key, std::get<std::string>(command.value));
  return std::nullopt;
}

// The ad commands call this, directly or through NeedPlayingVideo, before they touch ads_.
ScriptRunner::Outcome ScriptRunner::NeedAds() const {
  if (ads_ == nullptr) return std::string("ad commands need the scripted ad network, which is not installed");
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetAdAvailable& command) {
  if (Outcome missing = NeedAds()) return missing;
  ads_->SetAvailable(command.available);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetAdShows& command) {
  if (Outcome missing = NeedAds()) return missing;
  // Remembered because FinishVideo overrides the outcome for one video and needs the script's
  // standing choice to restore it.
  showsFail_ = command.failure.has_value();
  if (command.failure) ads_->SetFailure(*command.failure);
  ads_->SetNextOutcome(showsFail_ ? ScriptedRewardedVideo::Outcome::Fail : ScriptedRewardedVideo::Outcome::Reward);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::NeedPlayingVideo() const {
  if (Outcome missing = NeedAds()) return missing;
  if (!ads_->playing()) return std::string("no rewarded video is playing");
  return std::nullopt;
}

void ScriptRunner::FinishVideo(ScriptedRewardedVideo::Outcome outcome) {
  // Say "ad shows fail" was given while a video plays: "ad close" sets CloseEarly for that video,
  // and the last line puts Fail back for the next one.
  ads_->SetNextOutcome(outcome);
  ads_->Finish();
  // The answer is for this video only; later shows go as the script last said.
  ads_->SetNextOutcome(showsFail_ ? ScriptedRewardedVideo::Outcome::Fail : ScriptedRewardedVideo::Outcome::Reward);
}

ScriptRunner::Outcome ScriptRunner::Do(const AnswerAd& command) {
  if (Outcome missing = NeedPlayingVideo()) return missing;
  FinishVideo(command.rewarded ? ScriptedRewardedVideo::Outcome::Reward : ScriptedRewardedVideo::Outcome::CloseEarly);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const AnswerAdLate& command) {
  if (Outcome missing = NeedPlayingVideo()) return missing;
  // There is room for one due time only; a second would overwrite the first, and that reward would
  // never be paid.
  if (lateRewardAt_) return std::string("the last video's late reward is still to come");
  // The video closes first and the delay is counted from there. With a delay of 0 the reward is
  // already due and is paid below, without waiting for a frame.
  FinishVideo(ScriptedRewardedVideo::Outcome::RewardAfterClose);
  lateRewardAt_ = engine_.clock().realTime() + command.seconds;
  PayLateRewardWhenDue();
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetAdReward& command) {
  if (Outcome missing = NeedAds()) return missing;
  ads_->SetReward(command.placement);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const ClickAd& command) {
  if (Outcome missing = NeedPlayingVideo()) return missing;
  ads_->Click(command.name);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const ExpectLog& command) {
  bool seen = false;
  // Claim is asked before each frame and once more at the deadline. "expect 0" therefore looks
  // only at what has been logged already.
  if (Outcome failure = RunGameTime(command.seconds, [&] { return log_.Claim(command.text, command.prefix); }, seen)) return failure;
  if (seen) return std::nullopt;
  return "no log line \"" + command.text + (command.prefix ? "*" : "") + "\" within " + Decimal(command.seconds) + " game seconds";
}

ScriptRunner::Outcome ScriptRunner::Do(const BotPlays& command) {
  if (command.on) {
    // A second "bot on" replaces the running bot with a fresh one.
    bot_.emplace(engine_);
  } else {
    bot_.reset();
  }
  return std::nullopt;
}

// By default nlohmann's dump throws on text that is not valid UTF-8; the replace handler puts
// U+FFFD there instead. The indent of -1 keeps everything on one line.
ScriptRunner::Outcome ScriptRunner::Do(const DumpState& command) {
  // Stored strings may be any bytes; the dump stays one valid JSON line all the same.
  out_ << ScriptStateDump::Capture(engine_, pickups_, command.fields)
              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
       << std::endl;
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const Screenshot& command) {
  // The function is empty when nobody has supplied a way to take pictures.
  if (!screenshot_)
    return std::string("screenshot needs a window: run without --headless (SDL_VIDEODRIVER=offscreen needs no display)");
  return screenshot_(command.path);
}

ScriptRunner::Outcome ScriptRunner::Do(const SetFeedUrl& command) {
  ConfigValues::Override("feedUrl", command.url);
  // Reading the address back is how a refusal is noticed here.
  if (ConfigValues::FeedUrl() != command.url) return "the feed address " + command.url + " was refused (see the log)";
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const ForceNetwork& command) {
  // An empty answer, from "network real", forces nothing.
  platform::Network::ForceAnswer(command.answer);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetCloudAnswer& command) {
  platform::Cloud::SetLocalCheckAnswer(command.status);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetSignInFails& command) {
  platform::GameServices::SetLocalSignInFails(command.fails);
  return std::nullopt;
}

// Focus and pause are opposites: "focus lost" raises the event with true. It is raised between
// frames, not during one.
ScriptRunner::Outcome ScriptRunner::Do(const ChangeFocus& command) {
  // What the window raises when the system takes the focus away or gives it back.
  platform::Application::PauseChanged.Raise(!command.focused);
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const PeerNotice& command) {
  if (command.connected) {
    platform::Network::PeerConnected.Raise();
  } else {
    platform::Network::PeerDisconnected.Raise();
  }
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const HoldWeb& command) {
  if (command.hold) {
    platform::WebAnswers::Hold(command.prefix);
  } else {
    platform::WebAnswers::Release(command.prefix);
  }
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const AnswerWeb& command) {
  platform::WebAnswers::Serve(command.prefix, platform::CannedAnswer{command.status, command.body});
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const SetClock& command) {
  platform::WallClock::Fix(std::chrono::system_clock::from_time_t(command.moment));
  return std::nullopt;
}

// A panel counts as shown when a canvas that UiSystem lists for the screen sits on an object of
// exactly this name.
bool ScriptRunner::PanelShown(const std::string& name) const {
  for (const platform::Canvas* canvas : platform::UiSystem::ScreenCanvasesInDrawOrder(engine_.world()))
    if (canvas->gameObject().name == name) return true;
  return false;
}

ScriptRunner::Outcome ScriptRunner::Do(const WaitForPanel& command) {
  bool reached = false;
  // One test serves both forms: "gone" waits for PanelShown to be false, so a panel that never
  // appeared counts as gone at once.
  auto done = [&] { return PanelShown(command.name) == command.shown; };
  if (Outcome failure = RunGameTime(command.seconds, done, reached)) return failure;
  if (reached) return std::nullopt;
  return "panel " + command.name + (command.shown ? " not shown" : " still shown") + " after " +
         Decimal(command.seconds) + " game seconds";
}

ScriptRunner::Outcome ScriptRunner::Do(const KeyboardKey& command) {
  // Up and down run no frame of their own and show in the next one, so several keys can change
  // together. Press notes both strokes and then runs one frame.
  if (command.stroke == KeyboardKey::Stroke::Up) {
    keys_.Release(command.key);
    return std::nullopt;
  }
  keys_.Press(command.key, command.shift, false);
  if (command.stroke == KeyboardKey::Stroke::Down) return std::nullopt;
  keys_.Release(command.key);
  return RunFrame();
}

ScriptRunner::Outcome ScriptRunner::Do(const PlugGamepad& command) {
  // Equal means there is nothing to change: connecting a plugged pad or disconnecting a missing
  // one. Both are errors.
  if (command.plugged == gamepad_.has_value())
    return std::string(command.plugged ? "the gamepad is plugged in already" : "no gamepad is plugged in");
  if (command.plugged) {
    // The pump first: a headless run starts SDL's game controllers there, before the pad comes.
    if (readGamepadEvents_ && !gamepadEvents_) gamepadEvents_.emplace();
    gamepad_.emplace();
    if (!gamepad_->problem().empty()) {
      // The message is copied out before reset destroys the pad that holds it. The reset is needed
      // so that NeedGamepad does not take a failed pad for a plugged one.
      std::string problem = "the gamepad cannot be plugged in: " + gamepad_->problem();
      gamepad_.reset();
      return problem;
    }
  } else {
    gamepad_.reset();
  }
  // One frame lets the game see the pad come or go before the next command.
  return RunFrame();
}

ScriptRunner::Outcome ScriptRunner::NeedGamepad() const {
  if (!gamepad_) return std::string("no gamepad is plugged in: 'gamepad connect' first");
  return std::nullopt;
}

ScriptRunner::Outcome ScriptRunner::Do(const PressGamepadButton& command) {
  if (Outcome missing = NeedGamepad()) return missing;
  gamepad_->SetButton(command.button, true);
  // The button is held for exactly this frame and released in the next.
  if (Outcome failure = RunFrame()) return failure;
  gamepad_->SetButton(command.button, false);
  return RunFrame();
}

ScriptRunner::Outcome ScriptRunner::Do(const MoveGamepadStick& command) {
  if (Outcome missing = NeedGamepad()) return missing;
  // Runs no frame, so the script needs a wait after it for the game to see the move. The position
  // is not reset here; "gamepad stick 0 0" centres the stick.
  gamepad_->SetStick(command.stick);
  return std::nullopt;
}

}  // namespace script
