/*
 * Runs the built game binary as a child process with a script and judges it from outside, by exit
 * status, standard output and standard error. The fixture gives each test a temporary directory;
 * Play writes the script there, starts the binary through a shell and collects the three results.
 * State dumps arrive on standard output as JSON lines among ordinary log lines and are told apart
 * by their first character. The tests cover a real play session, refusals before the first frame,
 * failures in mid-run, and web answers served from files beside the script.
 */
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

#include "fixtures/local_http_server.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. A status of -1 means the process did not exit normally, so it cannot
// be confused with the 0 and 1 the tests expect.
struct ProgramRun {
  int status = -1;
  std::vector<std::string> out;  // lines
  std::vector<std::string> err;
};

// Splits at newlines without keeping them. A final newline adds no extra entry, but a blank line
// inside the text stays as an empty string, so check for that before calling front().
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Reads until fread returns 0, which for a pipe means that the writing side has closed it. It does
// not tell end of file from a read error.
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
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the path, so it is cleared both before and after each one.
    dir_ = fs::path(testing::TempDir()) / ("pillstorm-script-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays a script and waits for the program to end. The data directory is not reset between calls
  // in one test, so a second Play sees the preferences the first one saved; play.txt and
  // stderr.txt are overwritten.
  ProgramRun Play(const std::string& script, bool fromStdin = false) {
    const fs::path file = dir_ / "play.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program starts.
    std::ofstream(file) << script;
    const fs::path errFile = dir_ / "stderr.txt";
    // popen carries standard output alone, so standard error goes to a file. That keeps the two
    // apart and lets tests demand exactly one error line. With "-" as the script name, the shell
    // feeds the file in as standard input.
    std::string command = std::string(PILLSTORM_BINARY) + " --headless --seed 7 --data-dir " + (dir_ / "data").string() +
                          " --script " + (fromStdin ? "- <" + file.string() : file.string()) + " 2>" + errFile.string();
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The output has to be drained before pclose: a child that fills the pipe would block on
    // writing while pclose waits for it to end.
    run.out = Lines(ReadAll(pipe));
    const int raw = ::pclose(pipe);
    // pclose returns a wait status, not an exit code, so it has to be unpacked before it can be
    // compared with 0 or 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
      run.err = Lines(ReadAll(err));
      std::fclose(err);
    }
    return run;
  }
  // The same string that Play passes to --script, and so the one expected at the start of the
  // program's error messages.
  std::string ScriptPath() const { return (dir_ / "play.txt").string(); }
  // A file beside the script, for the answers it serves.
  void WriteBeside(const std::string& name, const std::string& body) const {
    // Binary mode, so that the bytes of a picture are written unchanged.
    std::ofstream(dir_ / name, std::ios::binary) << body;
  }
  // Picks the state dumps, in order, out of the mixed output. A line that starts with '{' but is
  // not valid JSON throws and fails the test.
  static std::vector<nlohmann::json> Dumps(const ProgramRun& run) {
    std::vector<nlohmann::json> dumps;
    for (const std::string& line : run.out)
      if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }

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
  // Shows the first error line when the run failed, since a bare status would not say which script
  // line stopped it.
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
  // 30 is the half-second wait at 60 frames a second; the other 2 frames pass between the dumps
  // outside that wait. A change to how many frames a command uses up shows here.
  EXPECT_EQ(playing["frame"].get<int>() - menu["frame"].get<int>(), 2 + 30);
}

TEST_F(ScriptProgramTest, StandardInputServesAsTheScript) {
  ProgramRun run = Play("pref set Greeting string hi there\npref get Greeting\n", true);
  EXPECT_EQ(run.status, 0);
  // The printed line repeats the stored type as well as the value, and "hi there" must survive
  // with its space.
  EXPECT_NE(std::find(run.out.begin(), run.out.end(), "pref Greeting string hi there"), run.out.end());
}

TEST_F(ScriptProgramTest, AFailedExpectationStopsWithOneLineNamingFileAndLine) {
  ProgramRun run = Play(std::string(kOffline) + "wait 1 frames\n# no such line\nexpect 0.5 this is never logged\ndump\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], ScriptPath() + ":5: no log line \"this is never logged\" within 0.5 game seconds");
  // The script's "dump" comes after the failed expectation, so a JSON line in the output would
  // mean that the run had carried on.
  for (const std::string& line : run.out) EXPECT_NE(line.front(), '{') << "ran on after the failure";
}

TEST_F(ScriptProgramTest, ABadLineStopsTheRunBeforeItsFirstFrame) {
  // The mistake is on the last line on purpose: the two valid lines before it must have no effect
  // either, which requires the whole script to be parsed before anything runs.
  ProgramRun run = Play("pref set CurrentLevel int 3\nwait 1 seconds\ntap floor 1\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], ScriptPath() + ":3: tap floor needs two numbers: the floor point's x and z");
  // Nothing ran: not the boot scene's first steps, not even the first line's preference write.
  EXPECT_TRUE(run.out.empty()) << run.out[0];
  // A second run on the same data directory reads the preference back. "absent" proves that the
  // refused script did not write it.
  ProgramRun check = Play("pref get CurrentLevel\n");
  EXPECT_NE(std::find(check.out.begin(), check.out.end(), "pref CurrentLevel absent"), check.out.end());
}

TEST_F(ScriptProgramTest, AnEmptyScriptRunsNoFramesAndAMissingOneIsNamed) {
  ProgramRun empty = Play("# nothing to do\n");
  EXPECT_EQ(empty.status, 0);
  EXPECT_TRUE(empty.out.empty());
  // Play has just written this file, so removing it here leaves a path that is known not to exist.
  fs::remove(ScriptPath());
  // Play cannot be used, as it would create the script again. Standard error is folded into the
  // pipe, so the comparison below covers both streams.
  const std::string command = std::string(PILLSTORM_BINARY) + " --headless --script " + ScriptPath() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::vector<std::string> lines = Lines(ReadAll(pipe));
  const int raw = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(lines, std::vector<std::string>{ScriptPath() + ": cannot read the script"});
}

TEST_F(ScriptProgramTest, TheCarrierNetworkCountsAsConnectedAndTheCloudCheckFailsAsTold) {
  // The first expectation allows up to 4 game seconds for the connection message. The second has a
  // deadline of 0, so the failed cloud check gets no further game time to appear.
  ProgramRun run = Play(
      "feed http://127.0.0.1:9/feed?output=tsv\n"
      "network carrier\n"
      "cloud fails UnavailableUpdateRequired\n"
      "expect 4 Internet is Connected !\n"
      "expect 0 FIREBASE TEST --> Could not resolve all Firebase dependencies: UnavailableUpdateRequired\n");
  EXPECT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err[0]);
}

// The feed and its picture come from files beside the script, held until the script lets the
// feed's answer through, and only on a date at which the game fetches the feed at all.
TEST_F(ScriptProgramTest, CannedWebAnswersTimedByTheScriptBringThePromotionUpOnAFeedDay) {
  // Three parts separated by commas: the picture, the page to open and the app's name. The page
  // has spaces around it, yet the address opened later is expected without them.
  WriteBeside("feed.tsv", "http://promo.test/pic.png, https://example.org/promo , Promo App");
  WriteBeside("pic.png", fixtures::kTinyPng);
  // Shared by both runs below. The hold covers the feed alone, so the picture's answer is free to
  // go out once the feed has named it.
  const std::string answers =
      "feed http://promo.test/feed?output=tsv\n"
      "web answer http://promo.test/feed 200 feed.tsv\n"
      "web answer http://promo.test/pic.png 200 pic.png\n"
      "web hold http://promo.test/feed\n";
  // The two button dumps stand on either side of the release, with the same 2-second wait before
  // each, so the release is what makes the difference between them.
  ProgramRun run = Play(answers +
                        "clock set 2020-07-06 12:00:00\n"
                        "wait 2 seconds\n"
                        "dump buttons\n"
                        "web release http://promo.test/feed\n"
                        "wait 2 seconds\n"
                        "dump buttons\n"
                        "press MarketingButton\n"
                        "dump opened\n");
  ASSERT_EQ(run.status, 0) << (run.err.empty() ? "" : run.err[0]);
  auto dumps = Dumps(run);
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_FALSE(dumps[0]["buttons"].contains("MarketingButton")) << "the feed's answer is held";
  EXPECT_EQ(dumps[1]["buttons"]["MarketingButton"], true);
  // Pressing the button must open the page named in the feed, once, rather than the picture.
  EXPECT_EQ(dumps[2]["opened"], nlohmann::json::array({"https://example.org/promo"}));
  EXPECT_EQ(dumps[2].size(), 1u) << "only the field asked for";

  // The same answers two days earlier, with the hold lifted before the wait, so a button that
  // stays away is due to the date and not to a held answer.
  ProgramRun early = Play(answers +
                          "clock set 2020-07-04 12:00:00\n"
                          "web release http://promo.test/feed\n"
                          "wait 3 seconds\n"
                          "dump buttons\n");
  ASSERT_EQ(early.status, 0) << (early.err.empty() ? "" : early.err[0]);
  EXPECT_FALSE(Dumps(early).at(0)["buttons"].contains("MarketingButton")) << "too soon after the release date";
  // Searches the output for the feed's body as a complete line. Its absence shows that the game
  // did not get as far as reading the feed.
  EXPECT_EQ(std::find(early.out.begin(), early.out.end(), "http://promo.test/pic.png, https://example.org/promo , Promo App"),
            early.out.end())
      << "the feed is not even fetched";
}

TEST_F(ScriptProgramTest, AnAnswerBodyThatCannotBeReadStopsTheRunBeforeItsFirstFrame) {
  ProgramRun run = Play("pref set CurrentLevel int 3\nweb answer http://promo.test/ 200 missing.tsv\nwait 1 seconds\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.err.size(), 1u);
  EXPECT_EQ(run.err[0], ScriptPath() + ":2: cannot read the answer's body " + (fs::path(ScriptPath()).parent_path() / "missing.tsv").string());
  EXPECT_TRUE(run.out.empty());
}

TEST_F(ScriptProgramTest, AnUnknownDumpFieldIsRefusedBeforeTheFirstFrame) {
  ProgramRun run = Play("wait 1 seconds\ndump texts virus\n");
  EXPECT_EQ(run.status, 1);
  // Comparing the whole vector also rules out any further error line. "texts" before it is a valid
  // field, so the message must name the word that is wrong.
  EXPECT_EQ(run.err, std::vector<std::string>{ScriptPath() + ":2: dump has no field 'virus' (docs/scripting.md lists them)"});
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
