#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::vector<std::string> out;  // lines
  std::vector<std::string> err;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file)) text.append(buffer.data(), n);
  return text;
}

// The real program on a fresh data directory, with a script from a file (or, with `fromStdin`,
// piped in); every outside address points at a closed local port, so nothing leaves the machine.
class ScriptProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("pillstorm-script-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  ProgramRun Play(const std::string& script, bool fromStdin = false) {
    const fs::path file = dir_ / "play.txt";
    std::ofstream(file) << script;
    const fs::path errFile = dir_ / "stderr.txt";
    std::string command = std::string(PILLSTORM_BINARY) + " --headless --seed 7 --data-dir " + (dir_ / "data").string() +
                          " --script " + (fromStdin ? "- <" + file.string() : file.string()) + " 2>" + errFile.string();
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    run.out = Lines(ReadAll(pipe));
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
      run.err = Lines(ReadAll(err));
      std::fclose(err);
    }
    return run;
  }
  std::string ScriptPath() const { return (dir_ / "play.txt").string(); }

  static constexpr const char* kOffline = "network off\nfeed http://127.0.0.1:9/feed?output=tsv\n";

 private:
  fs::path dir_;
};

TEST_F(ScriptProgramTest, AScriptPlaysTheRealGameFromTheMenuAndDumpsItsState) {
  ProgramRun run = Play(std::string(kOffline) +
                        "pref set CurrentLevel int 1\n"
                        "expect 3 vela-script: I got RewardedVideoAvailabilityChangedEvent, value = True\n"
                        "wait 2 seconds\n"
                        "dump\n"
                        "press PlayButton\n"
                        "wait 0.5 seconds\n"
                        "dump\n");
  ASSERT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err[0]);
  EXPECT_TRUE(run.err.empty());
  std::vector<nlohmann::json> dumps;
  for (const std::string& line : run.out)
    if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(dumps.size(), 2u);
  const auto& menu = dumps[0];
  const auto& playing = dumps[1];
  EXPECT_EQ(menu["scenes"][0], "Main Shooter");
  EXPECT_EQ(menu["level"], 1);
  EXPECT_EQ(menu["prefs"]["CurrentLevel"], 1);
  EXPECT_EQ(playing["life"], 100);
  EXPECT_NE(menu["panels"], playing["panels"]);
  EXPECT_EQ(playing["frame"].get<int>() - menu["frame"].get<int>(), 2 + 30);
}

TEST_F(ScriptProgramTest, StandardInputServesAsTheScript) {
  ProgramRun run = Play("pref set Greeting string hi there\npref get Greeting\n", true);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(std::find(run.out.begin(), run.out.end(), "pref Greeting string hi there"), run.out.end());
}

TEST_F(ScriptProgramTest, AFailedExpectationStopsWithOneLineNamingFileAndLine) {
  ProgramRun run = Play(std::string(kOffline) + "wait 1 frames\n# no such line\nexpect 0.5 this is never logged\ndump\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], ScriptPath() + ":5: no log line \"this is never logged\" within 0.5 game seconds");
  for (const std::string& line : run.out) EXPECT_NE(line.front(), '{') << "ran on after the failure";
}

TEST_F(ScriptProgramTest, ABadLineStopsTheRunBeforeItsFirstFrame) {
  ProgramRun run = Play("pref set CurrentLevel int 3\nwait 1 seconds\ntap floor 1\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], ScriptPath() + ":3: tap floor needs two numbers: the floor point's x and z");
  // Nothing ran: not the boot scene's first steps, not even the first line's preference write.
  EXPECT_TRUE(run.out.empty()) << run.out[0];
  ProgramRun check = Play("pref get CurrentLevel\n");
  EXPECT_NE(std::find(check.out.begin(), check.out.end(), "pref CurrentLevel absent"), check.out.end());
}

TEST_F(ScriptProgramTest, AnEmptyScriptRunsNoFramesAndAMissingOneIsNamed) {
  ProgramRun empty = Play("# nothing to do\n");
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.out.empty());
  fs::remove(ScriptPath());
  const std::string command = std::string(PILLSTORM_BINARY) + " --headless --script " + ScriptPath() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::vector<std::string> lines = Lines(ReadAll(pipe));
  const int raw = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(lines, std::vector<std::string>{ScriptPath() + ": cannot read the script"});
}

}  // namespace
