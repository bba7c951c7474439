/*
 * Runs the real SDL backend on an offscreen GL context and checks what the game sees of it:
 * frames, input, screenshots, sound, fullscreen and the screen saver. Most tests open a backend
 * through the fixture, keep a reference to it, hand its ownership to an Engine and then drive
 * frames one by one or through RunWindowed. Input is simulated by pushing events onto SDL's own
 * queue, which the next frame or poll reads. The environment variables, the log, the audio sink
 * and the device settings are shared by the whole process, so they are set or put back around the
 * tests.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/interface/audio.h"
#include "platform/rendering/camera.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/windowed_loop.h"
#include "platform/interface/device.h"
#include "platform/objects/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"

// Mesa's software GL keeps about a megabyte for every context it ever made. The suite keeps the
// GL library loaded, so the leak checker sees where that comes from and can let it pass. SDL's
// X11 driver opens a D-Bus session whose buffer D-Bus keeps until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libdbus-1.so\n"; }

namespace {

using platform::SdlBackend;
using platform::WindowOptions;

// Windows on Mesa's offscreen EGL: a real GL context with no display. Sound is off unless a
// test asks, so no test depends on the machine's sound card.
class SdlBackendTest : public testing::Test {
 protected:
  // The driver has to be named before video starts, because SDL reads the variable at that moment.
  // SDL counts its users, and this start has no matching quit here, so a test that closes its
  // backend does not shut video down.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Held for the whole run: unloading the GL driver would hide its own allocations from the
    // leak checker behind frames it can no longer name.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
  // Everything is set again for each test, since some tests change the audio driver and the log is
  // counted line by line.
  void SetUp() override {
    platform::Log::Clear();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  // The test body's locals, the backend and engine among them, are already destroyed when this
  // runs.
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    platform::Audio::Install(nullptr);
    std::filesystem::remove_all(Scratch());
  }

  // Returns null both when the machine has no video and when opening failed. The two are told
  // apart by `skipped`, which is filled only in the first case; the second has already been
  // recorded as a test failure. ADD_FAILURE is used because the ASSERT macros cannot return from a
  // function that has a result.
  std::unique_ptr<SdlBackend> Open(const WindowOptions& options = {}) {
    auto created = SdlBackend::Create(options);
    if (auto* error = std::get_if<std::string>(&created)) {
      // Only a video system that cannot start at all is the machine's fault; anything after is ours.
      if (error->rfind("cannot start SDL video", 0) == 0) skipped = *error;
      else ADD_FAILURE() << *error;
      return nullptr;
    }
    // std::get gives a reference into the variant, and a unique_ptr cannot be copied, so it has to
    // be moved out.
    return std::move(std::get<std::unique_ptr<SdlBackend>>(created));
  }

  // The process id keeps two test runs on one machine out of each other's files. The folder is
  // only named here: a test that writes into it must create it first.
  static std::filesystem::path Scratch() {
    return std::filesystem::temp_directory_path() / ("pillstorm_window_test_" + std::to_string(getpid()));
  }

  std::string skipped;
};

// A macro, because GTEST_SKIP and ASSERT_NE return from the function they stand in, and that has
// to be the test itself. The variable argument list lets options with commas inside braces
// through. It expands to several statements and declares `name` in the caller's scope.
#define OPEN_OR_SKIP(name, ...)                       \
  auto name = Open(__VA_ARGS__);                      \
  if (!skipped.empty()) GTEST_SKIP() << skipped;      \
  ASSERT_NE(name, nullptr)

TEST_F(SdlBackendTest, RunsFramesOfAnEmptyEngineUntilTheFrameLimit) {
  OPEN_OR_SKIP(backend);
  // Taken before the move on the next line, which leaves `backend` null. The reference is good for
  // as long as the engine keeps the window alive.
  SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  EXPECT_EQ(platform::RunWindowed(engine, window, {.fpsCap = 0, .maxFrames = 3}), 0);
  EXPECT_EQ(engine.clock().frameCount(), 3u);
  EXPECT_EQ(engine.input().screenSize, platform::Vector2(540, 960));
}

TEST_F(SdlBackendTest, TheWindowIsPortraitByDefaultAndTakesOtherSizes) {
  struct Case {
    WindowOptions options;
    platform::Vector2 drawable;
  };
  // Each pass closes its window at the end of the loop body, before the next one opens. The trace
  // shows 0 for the default size.
  for (const Case& c : {Case{{}, {540, 960}}, Case{{.width = 320, .height = 200}, {320, 200}}}) {
    SCOPED_TRACE(c.options.width.value_or(0));
    OPEN_OR_SKIP(backend, c.options);
    EXPECT_EQ(backend->DrawableSize(), c.drawable);
  }
}

// Only a lower bound on the time: a busy machine makes the run slower, never faster.
TEST_F(SdlBackendTest, TheEnginesFrameRateLimitSlowsTheLoopBelowItsCap) {
  OPEN_OR_SKIP(backend);
  SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  engine.SetFrameRateLimit(20);
  // At 20 frames a second one wait is 50 ms, so five make 250 ms; the bound of 245 leaves a little
  // room for rounding.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::RunWindowed(engine, window, {.fpsCap = 0, .maxFrames = 6}), 0);
  // Five waits of a twentieth of a second between six frames.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(245));
}

TEST_F(SdlBackendTest, EventsReachTheGameAsInputAndCloseAsQuit) {
  OPEN_OR_SKIP(backend);
  SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  ASSERT_EQ(SDL_PushEvent(&press), 1);
  engine.RunFrame(1.0 / 60);
  EXPECT_TRUE(engine.input().pointerWentDown);
  // SDL counts y from the top and the game from the bottom: 20 down in a window 960 high is 940
  // up.
  EXPECT_EQ(engine.input().pointerPosition, platform::Vector2(10, 940));
  EXPECT_FALSE(window.QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(platform::RunWindowed(engine, window, {.fpsCap = 0, .maxFrames = 100}), 0);
  EXPECT_TRUE(window.QuitRequested());
  // One frame was run by hand above, and the loop adds just the one in which it reads the quit
  // event, far short of its limit of 100.
  EXPECT_EQ(engine.clock().frameCount(), 2u);
}

TEST_F(SdlBackendTest, AScreenshotIsWrittenAfterItsFrameAndTheRunStops) {
  OPEN_OR_SKIP(backend);
  SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  engine.scenes().Register("Sky", [](platform::Scene& s) {
    auto& camera = s.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<platform::Camera>().backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  });
  engine.scenes().LoadScene("Sky");
  // A screenshot into a missing folder fails the run, so the folder has to exist before the loop
  // starts.
  std::filesystem::create_directories(Scratch());
  const std::string path = (Scratch() / "shot.png").string();

  EXPECT_EQ(platform::RunWindowed(engine, window, {.fpsCap = 0, .screenshotPath = path, .screenshotFrame = 2}), 0);
  EXPECT_EQ(engine.clock().frameCount(), 2u);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 540);
  EXPECT_EQ(loaded->h, 960);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  ASSERT_NE(rgba, nullptr);
  // The centre of the picture: row 480, column 270, four bytes to a pixel. Rows are stepped by
  // pitch, which may be wider than the pixels need. The expected bytes are the camera's colour
  // times 255, so 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  const auto* pixel = static_cast<const uint8_t*>(rgba->pixels) + 480 * rgba->pitch + 270 * 4;
  EXPECT_NEAR(pixel[0], 51, 2);
  EXPECT_NEAR(pixel[1], 102, 2);
  EXPECT_NEAR(pixel[2], 153, 2);
  EXPECT_EQ(pixel[3], 255);
}

TEST_F(SdlBackendTest, AStillScreenIsDrawnOnceAndAgainWhenItChangesOrIsShot) {
  OPEN_OR_SKIP(backend);
  SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  // Filled in when the scene is built, which happens in the first frame, so it must not be used
  // before then.
  platform::Camera* sky = nullptr;
  engine.scenes().Register("Sky", [&sky](platform::Scene& s) {
    auto& camera = s.CreateObject("Camera");
    camera.tag = "MainCamera";
    sky = &camera.AddComponent<platform::Camera>();
  });
  engine.scenes().LoadScene("Sky");
  engine.RunFrame(1.0 / 60);  // loads the scene and draws it
  const uint64_t loaded = window.framesDrawn();
  EXPECT_EQ(loaded, 1u);
  // Nothing changes during these five frames, so they run without raising the count of drawn ones.
  for (int i = 0; i < 5; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_EQ(window.framesDrawn(), loaded);
  sky->backgroundColor = {1, 0, 0, 1};
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(window.framesDrawn(), loaded + 1);
  std::filesystem::create_directories(Scratch());
  // The picture has not changed since the last draw; the request alone has to force a new one.
  window.RequestScreenshot((Scratch() / "still.png").string());
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(window.ScreenshotError(), std::nullopt);
  EXPECT_EQ(window.framesDrawn(), loaded + 2);
  // The system may lose what an uncovered window showed.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&exposed), 1);
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(window.framesDrawn(), loaded + 3);
}

TEST_F(SdlBackendTest, QualityChoosesMultisamplingAndAutomaticIsLowOnThisSoftwareRenderer) {
  OPEN_OR_SKIP(low, {.quality = platform::RenderQuality::Low});
  EXPECT_EQ(low->multisamples(), 0);
  // The name can only be asked for while a GL context is current, so it is copied into a string
  // before the window closes.
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  low.reset();
  OPEN_OR_SKIP(automatic);
  // The expected quality is worked out from this machine's renderer, so the test also holds on a
  // real graphics card. Only a software renderer must end up without multisampling.
  EXPECT_EQ(automatic->quality(), platform::ResolveRenderQuality(platform::RenderQuality::Automatic, renderer));
  if (platform::IsSoftwareRenderer(renderer)) {
    EXPECT_EQ(automatic->multisamples(), 0);
  }
}

TEST_F(SdlBackendTest, TheBackBufferIsReadTopRowFirst) {
  OPEN_OR_SKIP(backend, WindowOptions{.width = 64, .height = 32});
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL's y runs up: this paints the top half red.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 16, 64, 16);
  // Alpha is 0 here on purpose: the check below that the pixel reads 255 would otherwise prove
  // nothing.
  glClearColor(1, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const platform::Picture picture = platform::ReadBackBuffer(64, 32);
  ASSERT_EQ(picture.rgba.size(), 64u * 32u * 4u);
  // Finds a pixel by column and by row counted from the top, in rows of 64 pixels without padding.
  auto at = [&](int x, int y) { return picture.rgba.data() + (static_cast<std::size_t>(y) * 64 + x) * 4; };
  EXPECT_EQ(at(0, 0)[0], 255);
  EXPECT_EQ(at(0, 0)[2], 0);
  EXPECT_EQ(at(0, 0)[3], 255) << "made opaque";
  EXPECT_EQ(at(63, 31)[0], 0);
  EXPECT_EQ(at(63, 31)[2], 255);
}

TEST_F(SdlBackendTest, AScreenshotThatCannotBeWrittenFailsWithOneLine) {
  struct Case {
    std::string what;
    platform::LoopOptions options;
  };
  const std::string nowhere = (Scratch() / "missing" / "shot.png").string();
  const std::vector<Case> cases{
      {"a folder that does not exist", {.fpsCap = 0, .screenshotPath = nowhere, .screenshotFrame = 1}},
      {"a frame the run never reaches", {.fpsCap = 0, .maxFrames = 2, .screenshotPath = nowhere, .screenshotFrame = 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPEN_OR_SKIP(backend);
    SdlBackend& window = *backend;
    platform::Engine engine(std::move(backend));
    // Capturing starts only once the window is open, so an early return from the macro cannot
    // leave it running, and only what the loop prints is counted.
    testing::internal::CaptureStderr();
    const int result = platform::RunWindowed(engine, window, c.options);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed.rfind("cannot write screenshot " + nowhere, 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
}

TEST_F(SdlBackendTest, WithoutASoundDeviceTheGameRunsSilentWithoutAnError) {
  struct Case {
    std::string what;
    const char* driver;  // nullptr: whatever this machine has
  };
  for (const Case& c : {Case{"an audio driver that does not exist", "no-such-driver"}, Case{"this machine", nullptr}}) {
    SCOPED_TRACE(c.what);
    platform::Log::Clear();
    if (c.driver != nullptr)
      setenv("SDL_AUDIODRIVER", c.driver, 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    // The macro is not used here: its early return would come before the captured text is
    // collected. The skip waits until that is done.
    testing::internal::CaptureStderr();
    auto backend = Open();
    // This has to be read while the backend is open, because closing it puts the silent sink back
    // and every run would then look silent.
    const bool silent = dynamic_cast<platform::NullAudio*>(&platform::Audio::Current()) != nullptr;
    backend.reset();
    const std::string printed = testing::internal::GetCapturedStderr();
    if (!skipped.empty()) GTEST_SKIP() << skipped;

    EXPECT_EQ(printed, "");
    std::size_t audioLines = 0;
    for (const auto& line : platform::Log::Lines()) {
      EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
      if (line.text.rfind("audio:", 0) == 0) ++audioLines;
    }
    // One info line when sound is off, none when a device opened.
    EXPECT_EQ(audioLines, silent ? 1u : 0u);
    // Silence is demanded only for the made-up driver; a real machine may or may not have sound.
    if (c.driver != nullptr) {
      EXPECT_TRUE(silent);
    }
  }
}

TEST_F(SdlBackendTest, ClosingTheBackendPutsTheSilentSinkBack) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    OPEN_OR_SKIP(backend);
    // If the sink is silent even with the window open, closing it could not show any change, so
    // there is nothing to test.
    if (dynamic_cast<platform::NullAudio*>(&platform::Audio::Current()) != nullptr)
      GTEST_SKIP() << "the dummy audio driver is missing";
  }
  EXPECT_NE(dynamic_cast<platform::NullAudio*>(&platform::Audio::Current()), nullptr);
}

TEST_F(SdlBackendTest, F11TogglesDesktopFullscreen) {
  OPEN_OR_SKIP(backend);
  platform::InputState input;
  // The backend does not hand out its window, so it is found through the GL context that is
  // current.
  auto fullscreen = [] { return (SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(fullscreen());
  for (bool expected : {true, false}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    backend->PollInput(input);
    EXPECT_EQ(fullscreen(), expected);
  }
}

TEST_F(SdlBackendTest, KeepingTheScreenAwakeTurnsTheScreenSaverOff) {
  OPEN_OR_SKIP(backend);
  for (bool awake : {true, false, true}) {
    platform::Device::SetScreenNeverSleeps(awake);
    EXPECT_EQ(platform::Device::ScreenNeverSleeps(), awake);
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, !awake);
  }
  // The setting belongs to the process and not to the window, so it would carry over into later
  // tests.
  platform::Device::SetScreenNeverSleeps(false);
}

TEST(DeviceTest, VibrationIsCountedWhereThereIsNoMotor) {
  // The counter runs for the whole process, so only the difference is compared.
  const uint64_t before = platform::Device::VibrationCount();
  platform::Device::Vibrate();
  platform::Device::Vibrate();
  EXPECT_EQ(platform::Device::VibrationCount(), before + 2);
}

TEST(DeviceTest, TheScreenSettingIsKeptWithoutAWindow) {
  platform::Device::SetScreenNeverSleeps(true);
  EXPECT_TRUE(platform::Device::ScreenNeverSleeps());
  platform::Device::SetScreenNeverSleeps(false);
  EXPECT_FALSE(platform::Device::ScreenNeverSleeps());
}

}  // namespace
