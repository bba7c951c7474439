#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "fixtures/held_file.h"
#include "platform/storage/data_dir_lock.h"

namespace {

// The status is the exit status, or -1 when the command did not exit normally.
struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the real program; standard error goes to a file so both streams can be read. `env`
// prefixes the command (an `env` invocation changing the program's environment).
ProgramRun RunProgram(const std::string& args, const std::string& env = "") {
  // The process id keeps test processes that run side by side from writing to the same file.
  // Within one process the name is used again, which works because each run is read and removed
  // before the next.
  auto errFile = std::filesystem::path(testing::TempDir()) / ("stderr-" + std::to_string(::getpid()));
  // The prefix is joined on as it stands, so a caller's `env` text has to end with a space. The
  // arguments pass through the shell unquoted.
  std::string command = env + std::string(PILLSTORM_BINARY) + " " + args + " 2>" + errFile.string();
  ProgramRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  // The output is read to its end before this wait; a program still writing to a closed pipe would
  // fail for that reason alone. The result is a wait status, not an exit status, hence the macros
  // below.
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (FILE* err = std::fopen(errFile.c_str(), "r")) {
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), err)) run.err.append(buffer.data(), n);
    std::fclose(err);
  }
  std::filesystem::remove(errFile);
  return run;
}

// Gives a path at which nothing exists yet, clearing what an earlier process with the same id may
// have left. The directory is not created: a test may want the program to do that, or may put a
// plain file there.
std::string FreshDataDir(const std::string& name) {
  auto dir = std::filesystem::path(testing::TempDir()) / ("pillstorm-cli-" + name + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir.string();
}

TEST(CommandLineTest, BadFlagsAndValuesGiveOneLineAndStatusTwo) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --frames", "--frames needs a value"},
      {"--headless --frames 0", "bad value '0' for --frames"},
      {"--headless --frames 12x", "bad value '12x' for --frames"},
      {"--headless --seconds -1", "bad value '-1' for --seconds"},
      // The limits are said, not only the lower one.
      {"--headless --seconds 1e8", "bad value '1e8' for --seconds: expected seconds above 0 and at most 10000000"},
      {"--headless --frames 2000000000", "expected a whole number from 1 to 1000000000"},
      {"--headless --soak-report 0.001", "expected seconds from 0.01 to 1000000"},
      {"--headless --frame-dt 2", "bad value '2' for --frame-dt"},
      {"--headless --seed many", "bad value 'many' for --seed"},
      {"--services 127.0.0.1:8480", "bad value '127.0.0.1:8480' for --services: expected an http:// or https:// address"},
      {"--fps 0", "bad value '0' for --fps"},
      {"--headless --seconds 1 --frames 5", "--seconds and --frames cannot be used together"},
      {"--screenshot shot.png", "--screenshot needs --frames N"},
      {"--headless --script play.txt --frames 5", "--script decides how long the run lasts"},
      {"--headless --script play.txt --seconds 5", "--script decides how long the run lasts"},
      {"--headless --script", "--script needs a value"},
      {"--quality best", "bad value 'best' for --quality: expected low, high or auto"},
      {"--quality=best", "bad value 'best' for --quality: expected low, high or auto"},
      {"--headless --frames=", "bad value '' for --frames"},
      {"--bogus=1", "unknown option '--bogus'"},
      {"--bot=yes", "--bot takes no value"},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunProgram(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

// A NaN compares false with both limits, so a range check alone let it through.
TEST(CommandLineTest, EveryNumericFlagRefusesNaNAndInfinities) {
  const char* flags[] = {"--seed", "--seconds", "--frames", "--soak-report", "--frame-dt", "--fps", "--width", "--height"};
  const char* values[] = {"nan", "-nan", "NaN", "nan(1)", "inf", "-inf", "infinity", "-INFINITY"};
  for (const char* flag : flags) {
    for (const char* value : values) {
      const std::string args = std::string("--headless ") + flag + " '" + value + "'";
      ProgramRun run = RunProgram(args);
      EXPECT_EQ(run.status, 2) << args;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
      EXPECT_NE(run.err.find(std::string("bad value '") + value + "' for " + flag), std::string::npos) << args << ": " << run.err;
    }
  }
}

// Text from outside reaches the terminal as one line of visible characters, as log lines do.
TEST(CommandLineTest, ErrorLinesEscapeTheBytesTheyEcho) {
  const std::string dir = FreshDataDir("escape");
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/evil.txt";
  std::ofstream(script) << "press \x1b[2JEvil\x07\n";
  struct Case {
    const char* name;
    std::string args;
    const char* shown;
  } cases[] = {
      {"a flag's value", "--headless --frames \"$(printf '1\\033[2J\\nx')\"", "bad value '1\\x1b[2J\\nx' for --frames"},
      {"a script's word", "--headless --script " + script + " --data-dir " + dir, "\\x1b[2JEvil\\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = RunProgram(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, HelpAndVersionAnswerAndStop) {
  ProgramRun help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* named : {"--headless", "PILLSTORM_DATA_DIR", "PILLSTORM_ASSET_DIR"})
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  ProgramRun version = RunProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("pillstorm ", 0), 0u);
}

// A window nobody can see is no game: without a display the program says so and stops, unless the
// screenless driver is asked for by name.
TEST(CommandLineTest, WithoutADisplayAWindowedRunSaysSoInOneLineAndStops) {
  const std::string dir = FreshDataDir("nodisplay");
  // SDL_VIDEODRIVER is removed as well, since a value inherited from the test's own environment
  // could choose a screenless driver and hide the missing display.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ";
  ProgramRun run = RunProgram("--frames 5 --data-dir " + dir, noDisplay);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("pillstorm: no display to open the window on", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // Mesa keeps what its context took until exit; that is not ours to report here.
  ProgramRun offscreen =
      RunProgram("--frames 5 --data-dir " + dir, noDisplay + "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 ");
  EXPECT_EQ(offscreen.status, 0) << offscreen.err;
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, AnUnusableDataDirectoryIsNamedOnceAndTheGamePlaysOn) {
  // The fresh path becomes a plain file here, so it can neither serve as a directory nor have one
  // created beneath it.
  std::string file = FreshDataDir("blocker");
  std::FILE* blocker = std::fopen(file.c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  struct Case {
    const char* name;
    std::string dataDir;
  };
  const Case cases[] = {{"a directory under a file", file + "/inside"}, {"a file", file}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run = RunProgram("--headless --frames 200 --data-dir " + c.dataDir);
    EXPECT_EQ(run.status, 0) << run.err;
    // Counted by line over the whole run: 0 would mean the problem was passed over in silence, 2
    // or more that it was repeated while the 200 frames played.
    std::size_t named = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      named += line.find("cannot use data directory \"" + c.dataDir + "\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 1u) << run.out;
  }
  std::filesystem::remove(file);
}

TEST(CommandLineTest, ASecondCopyOnTheSameDataDirectorySaysSoInOneLineAndStops) {
  const std::string dir = FreshDataDir("second-copy");
  std::filesystem::create_directories(dir);
  // The test itself plays the first copy. The lock lives until the end of the test and so is held
  // during both runs; the directory is made beforehand for it to lock.
  platform::DataDirLock firstCopy(dir);
  ASSERT_EQ(firstCopy.state(), platform::DataDirLock::State::Owned) << firstCopy.problem();
  struct Case {
    const char* name;
    std::string args;
  };
  const Case cases[] = {{"headless", "--headless --frames 5"}, {"in a window", "--frames 5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No display: a message box on a real one would wait for a click.
    ProgramRun run = RunProgram(c.args + " --data-dir " + dir, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ");
    EXPECT_EQ(run.status, 1);
    // The whole stream is compared, so any further warning fails the test too.
    EXPECT_EQ(run.err, "pillstorm: another copy of the game is using data directory \"" + dir + "\"; close it first\n");
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.sqlite")) << "the second copy wrote nothing";
  std::filesystem::remove_all(dir);
}

// A directory that cannot be used lets the game play in memory, but still only one copy of it.
TEST(CommandLineTest, ASecondCopyIsRefusedOnADataDirectoryThatCannotBeUsed) {
  const std::string file = FreshDataDir("unusable-second");
  std::ofstream(file) << "a file where the data directory should be";
  for (const std::string& dataDir : {file, file + "/inside"}) {
    SCOPED_TRACE(dataDir);
    platform::DataDirLock firstCopy(dataDir);
    ASSERT_EQ(firstCopy.state(), platform::DataDirLock::State::Owned) << firstCopy.problem();
    ProgramRun run = RunProgram("--headless --frames 5 --data-dir " + dataDir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pillstorm: another copy of the game is using data directory \"" + dataDir + "\"; close it first\n");
  }
  std::filesystem::remove(file);
}

// Three runs share one directory: the first builds the loop, the second finds it cut short and
// builds it again, and the third has to accept the repaired file without a word.
TEST(CommandLineTest, TheMusicIsBuiltAtTheFirstStartAndADamagedKeptLoopIsBuiltAgain) {
  const std::string dir = FreshDataDir("sounds");
  ASSERT_EQ(RunProgram("--headless --frames 1 --data-dir " + dir).status, 0);
  const auto music = std::filesystem::path(dir) / "sounds" / "music-loop.clip";
  ASSERT_TRUE(std::filesystem::is_regular_file(music));
  const auto size = std::filesystem::file_size(music);
  std::filesystem::resize_file(music, size / 2);
  ProgramRun run = RunProgram("--headless --frames 1 --data-dir " + dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("music-loop.clip is old or damaged"), std::string::npos) << run.out;
  // The full size shows that the loop was written anew and not merely reported.
  EXPECT_EQ(std::filesystem::file_size(music), size);
  run = RunProgram("--headless --frames 1 --data-dir " + dir);
  EXPECT_EQ(run.out.find("damaged"), std::string::npos) << run.out;
  std::filesystem::remove_all(dir);
}

// The game itself repeats for a seed; the outside services (feed, cloud check, reachability)
// answer on worker threads whenever they do, so the comparison is of the game's state, with the
// network forced off.
TEST(CommandLineTest, AHeadlessRunRepeatsForTheSameSeed) {
  const auto script = std::filesystem::path(testing::TempDir()) / ("repeat-" + std::to_string(::getpid()) + ".txt");
  {
    // The inner block closes the stream, so the whole script is on disk before the program reads
    // it.
    std::ofstream out(script);
    out << "network off\nwait 3 seconds\npress PlayButton\nwait 6 seconds\ndump\n";
  }
  // Keeps the last line that starts with a brace, which is where the dump is expected; other
  // output may differ between runs and is left out. Without such a line the result is empty.
  auto stateOf = [&](const ProgramRun& run) {
    std::istringstream lines(run.out);
    std::string line, state;
    while (std::getline(lines, line))
      if (line.starts_with("{")) state = line;
    return state;
  };
  std::string dir = FreshDataDir("repeat");
  ProgramRun first = RunProgram("--headless --seed 9 --script " + script.string() + " --data-dir " + dir);
  // The second run has to start from an empty directory as the first did, or saved progress could
  // change its state.
  std::filesystem::remove_all(dir);
  ProgramRun second = RunProgram("--headless --seed 9 --script " + script.string() + " --data-dir " + dir);
  std::filesystem::remove_all(dir);
  std::filesystem::remove(script);
  ASSERT_EQ(first.status, 0) << first.err;
  // Two runs without a dump would compare equal, so an empty state is ruled out first.
  ASSERT_FALSE(stateOf(first).empty()) << first.out;
  EXPECT_NE(stateOf(first).find("\"viruses\""), std::string::npos);
  EXPECT_EQ(stateOf(first), stateOf(second));
}

// Samples taken while the game starts (boot scene, then the menu's few hundred objects) are not
// a trend: a tiny interval on a short run must not call them growth.
TEST(CommandLineTest, TheSoakReportDoesNotCountStartingUpAsGrowth) {
  const std::string dir = FreshDataDir("soak");
  ProgramRun run = RunProgram("--headless --seconds 3 --soak-report 0.01 --data-dir " + dir);
  EXPECT_EQ(run.out.find("grew"), std::string::npos) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  EXPECT_NE(run.out.find("soak: bounded over "), std::string::npos);
  EXPECT_EQ(run.status, 0);
  std::filesystem::remove_all(dir);
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The music's loops are read on workers while the game starts, and on a busy machine they may
// come before the boot scene is built or after it. A scripted run must not tell: here the music
// loop's kept file answers two seconds late, and the picture (the bursts' smoke included) or the
// dump has to be the one of a start that read it at once.
TEST(CommandLineTest, AScriptedRunRepeatsWhenTheMusicComesLate) {
  namespace fs = std::filesystem;
  const fs::path kept = FreshDataDir("kept-loops");
  ASSERT_EQ(RunProgram("--headless --frames 1 --data-dir " + kept.string()).status, 0);
  const std::string music = FileBytes(kept / "sounds" / "music-loop.clip");
  ASSERT_FALSE(music.empty());
  struct Case {
    std::string name;
    std::string env;
    std::string flags;
    std::string script;  // SHOT stands for the picture's path
  };
  const Case cases[] = {
      {"window", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ",
       "", "network off\nwait 2.5 seconds\nbot on\nwait 3 seconds\nscreenshot SHOT\n"},
      {"headless", "", "--headless ", "network off\nwait 60 frames\ndump audio frame\n"},
  };
  for (const Case& c : cases) {
    // The picture in a window, the dump headless: the log has the wall clock's date in it.
    auto play = [&](bool late) {
      const fs::path dir = FreshDataDir(c.name + (late ? "-late" : "-prompt"));
      const fs::path sounds = dir / "data" / "sounds";
      fs::create_directories(sounds);
      fs::copy_file(kept / "sounds" / "air-loop.clip", sounds / "air-loop.clip");
      std::optional<fixtures::HeldFile> held;
      if (late) {
        held.emplace(sounds / "music-loop.clip", music, std::chrono::seconds(2));
        EXPECT_TRUE(held->made());
      } else {
        fs::copy_file(kept / "sounds" / "music-loop.clip", sounds / "music-loop.clip");
      }
      const fs::path shot = dir / "shot.png";
      std::string script = c.script;
      if (auto at = script.find("SHOT"); at != std::string::npos) script.replace(at, 4, shot.string());
      std::ofstream(dir / "play.txt") << script;
      ProgramRun run = RunProgram(c.flags + "--seed 1 --data-dir " + (dir / "data").string() + " --script " +
                                      (dir / "play.txt").string(),
                                  c.env);
      EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
      std::string result = fs::exists(shot) ? FileBytes(shot) : run.out.substr(std::min(run.out.find("{\""), run.out.size()));
      held.reset();
      fs::remove_all(dir);
      return result;
    };
    const std::string prompt = play(false);
    const std::string late = play(true);
    ASSERT_FALSE(prompt.empty()) << c.name;
    // Compared as a flag: a picture's bytes are no use in a failure message.
    EXPECT_TRUE(prompt == late) << c.name << ": the run with the late music differs";
  }
  fs::remove_all(kept);
}

TEST(CommandLineTest, ParsedValuesReachTheOptions) {
  // The seed is 2^64 - 1, the largest 64-bit unsigned value: a parser going through a signed
  // integer or a double could not return it exactly.
  auto parsed = ParseCommandLine({"--headless", "--seed", "18446744073709551615", "--frames", "7", "--frame-dt",
                                  "0.02", "--data-dir", "/tmp/x", "--fps", "30", "--quality", "high"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto& options = std::get<Options>(parsed);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(*options.seed, UINT64_MAX);
  EXPECT_EQ(*options.frames, 7);
  EXPECT_DOUBLE_EQ(options.frameDt, 0.02);
  EXPECT_EQ(*options.dataDir, "/tmp/x");
  EXPECT_EQ(options.fps, 30);
  EXPECT_EQ(options.quality, platform::RenderQuality::High);
  // With no arguments at all, parsing still succeeds and the quality is left to be chosen
  // automatically.
  EXPECT_EQ(std::get<Options>(ParseCommandLine({})).quality, platform::RenderQuality::Automatic);
}

TEST(CommandLineTest, AValueAfterAnEqualsSignIsTheSameFlag) {
  auto parsed = ParseCommandLine({"--headless", "--seed=7", "--fps=30", "--quality=low", "--data-dir=/tmp/a=b",
                                  "--frames", "3"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<CommandLineError>(parsed).message;
  const auto& options = std::get<Options>(parsed);
  EXPECT_EQ(*options.seed, 7u);
  EXPECT_EQ(options.fps, 30);
  EXPECT_EQ(options.quality, platform::RenderQuality::Low);
  EXPECT_EQ(*options.dataDir, "/tmp/a=b");  // only the first '=' splits
  EXPECT_EQ(*options.frames, 3);
}

}  // namespace
