// The window under a real window manager that draws a title bar and edges (openbox on Xvfb):
// it opens where it was closed, start after start, with its whole frame on the screen, and
// leaving fullscreen brings it back to the same place.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/sdl_backend.h"
#include "platform/interface/window_placement.h"
#include "platform/interface/input.h"

namespace {

namespace fs = std::filesystem;
using platform::WindowPlace;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// In a process group of its own with no share in the test's output: whatever it starts in turn
// is stopped with it, and nothing keeps the test runner's pipe open after the test. `report`, when
// given, is the child's descriptor 3.
pid_t Start(const std::vector<std::string>& command, int report = -1) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (report >= 0) ::dup2(report, 3);
    const int quiet = ::open("/dev/null", O_RDWR);
    for (int stream : {0, 1, 2}) ::dup2(quiet, stream);
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid > 0) ::setpgid(pid, pid);
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// Xvfb picks a display nobody uses and says which on the pipe.
std::optional<std::string> StartServer(pid_t& server) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  server = Start({"Xvfb", "-displayfd", "3", "-screen", "0",
                  std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten", "tcp"},
                 pipeEnds[1]);
  ::close(pipeEnds[1]);
  std::string number;
  char c = 0;
  while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeEnds[0]);
  if (number.empty()) return std::nullopt;
  return ":" + number;
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Pumps the backend's events for a while, as frames would.
void Settle(platform::SdlBackend& backend, std::chrono::milliseconds length = std::chrono::milliseconds(600)) {
  platform::InputState input;
  for (auto end = std::chrono::steady_clock::now() + length; std::chrono::steady_clock::now() < end;) {
    backend.PollInput(input);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class WindowManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("Xvfb") || !Installed("openbox")) GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps)";
    auto display = StartServer(server_);
    ASSERT_TRUE(display) << "Xvfb did not start";
    setenv("DISPLAY", display->c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    manager_ = Start({"openbox", "--sm-disable"});
    // SDL waits without end for a window to be mapped: one mapped while the manager is still
    // taking over the screen may never be. Openbox starts in well under this.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(DecorationsDrawn()) << "openbox drew no frame around a window";
    dataDir_ = fs::temp_directory_path() / ("pillstorm_window_manager_" + std::to_string(::getpid()));
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
  }
  void TearDown() override {
    Stop(manager_);
    Stop(server_);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    if (!dataDir_.empty()) fs::remove_all(dataDir_);
  }

  // The manager is up once a window it maps gets a frame.
  static bool DecorationsDrawn() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool framed = false;
    for (int attempt = 0; attempt < 50 && !framed; ++attempt) {
      SDL_Window* probe = SDL_CreateWindow("probe", 10, 10, 100, 100, SDL_WINDOW_SHOWN);
      for (int i = 0; i < 10 && !framed; ++i) {
        SDL_PumpEvents();
        int top = 0;
        framed = SDL_GetWindowBordersSize(probe, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      SDL_DestroyWindow(probe);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return framed;
  }

  std::optional<WindowPlace> Kept() const {
    std::ifstream in(dataDir_ / "window.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return platform::WindowPlacement::Parse(text.str());
  }

  pid_t server_ = -1;
  pid_t manager_ = -1;
  fs::path dataDir_;
};

TEST_F(WindowManagerTest, ThreeStartsInARowOpenWhereTheLastOneClosedWithTheWholeFrameOnScreen) {
  // Kept low on the screen: the inside fits there, the frame around it does not.
  std::ofstream(dataDir_ / "window.txt") << "381 " << kScreenHeight - 921 << " 518 921 0\n";
  std::vector<WindowPlace> kept;
  for (int start = 1; start <= 3; ++start) {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(PILLSTORM_BINARY) + " --frames 30 --data-dir " + dataDir_.string() +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "start " << start;
    auto place = Kept();
    ASSERT_TRUE(place) << "start " << start;
    kept.push_back(*place);
  }
  EXPECT_EQ(kept[1], kept[0]) << platform::WindowPlacement::Format(kept[0]) << platform::WindowPlacement::Format(kept[1]);
  EXPECT_EQ(kept[2], kept[0]) << platform::WindowPlacement::Format(kept[2]);
  // openbox's title bar is about 20 pixels and its bottom edge a few: the frame rose to fit.
  EXPECT_LE(kept[0].y + kept[0].height + 20, kScreenHeight) << platform::WindowPlacement::Format(kept[0]);
}

// What the window said of itself in a run of its own (below).
struct FullscreenRun {
  WindowPlace before, during, after;
  int frameX = 0, frameY = 0;  // the inside's corner less the borders the manager reports
};

// The window lives in a child process: the GL and session (D-Bus) libraries it loads keep a
// little memory until exit that is theirs, not ours, and the child ends without the leak check.
std::optional<FullscreenRun> RunFullscreenInAChild(const WindowPlace& remembered) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    FullscreenRun run;
    platform::WindowOptions options;
    options.remembered = remembered;
    auto created = platform::SdlBackend::Create(options);
    if (!std::holds_alternative<std::unique_ptr<platform::SdlBackend>>(created)) ::_exit(1);
    auto& backend = *std::get<std::unique_ptr<platform::SdlBackend>>(created);
    Settle(backend);
    run.before = backend.Placement();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int top = 0, left = 0, insideX = 0, insideY = 0;
    SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
    SDL_GetWindowPosition(window, &insideX, &insideY);
    run.frameX = insideX - left;
    run.frameY = insideY - top;
    for (WindowPlace* seen : {&run.during, &run.after}) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.scancode = SDL_SCANCODE_F11;
      SDL_PushEvent(&key);
      Settle(backend);
      *seen = backend.Placement();
    }
    const bool sent = ::write(pipeEnds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  FullscreenRun run;
  const bool read = ::read(pipeEnds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return run;
}

TEST_F(WindowManagerTest, LeavingFullscreenReturnsToTheSamePlaceWithTheFrameOnScreen) {
  const WindowPlace remembered{200, 100, 450, 800, false};
  auto run = RunFullscreenInAChild(remembered);
  ASSERT_TRUE(run) << "the window did not open";
  EXPECT_EQ(run->before, remembered) << "opened where it was kept: " << platform::WindowPlacement::Format(run->before);
  EXPECT_EQ(run->frameX, run->before.x) << "the kept corner is the frame's";
  EXPECT_EQ(run->frameY, run->before.y);
  EXPECT_TRUE(run->during.fullscreen);
  EXPECT_EQ(run->after, run->before) << platform::WindowPlacement::Format(run->after);
}

}  // namespace
