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

TEST_F(WindowManagerTest, LeavingFullscreenReturnsToTheSamePlaceWithTheFrameOnScreen) {
  platform::WindowOptions options;
  options.remembered = WindowPlace{200, 100, 450, 800, false};
  auto created = platform::SdlBackend::Create(options);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<platform::SdlBackend>>(created)) << std::get<std::string>(created);
  auto& backend = *std::get<std::unique_ptr<platform::SdlBackend>>(created);
  Settle(backend);
  const WindowPlace before = backend.Placement();
  EXPECT_EQ(before, *options.remembered) << "opened where it was kept: " << platform::WindowPlacement::Format(before);
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_EQ(SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right), 0);
  int insideX = 0, insideY = 0;
  SDL_GetWindowPosition(window, &insideX, &insideY);
  EXPECT_EQ(insideX - left, before.x) << "the kept corner is the frame's";
  EXPECT_EQ(insideY - top, before.y);
  for (bool fullscreen : {true, false}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Settle(backend);
    EXPECT_EQ(backend.Placement().fullscreen, fullscreen);
  }
  EXPECT_EQ(backend.Placement(), before) << platform::WindowPlacement::Format(backend.Placement());
}

}  // namespace
