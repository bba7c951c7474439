// Where the log of the real program goes: a windowed run keeps the terminal for our own warnings
// and errors and writes every line to the log file; --log-stdout and headless runs print it all.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/program_run.h"

namespace {

namespace fs = std::filesystem;
using fixtures::EnvironmentWith;
using fixtures::ReadText;
using fixtures::RunProgram;

// Logged within the first frames of every run, by the ad service's start.
constexpr const char* kGameLine = "Ads integration: provider local";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class QuietTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(testing::TempDir()) / ("pillstorm-quiet-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fixtures::Outcome Run(const std::vector<std::string>& args, const fs::path& dataDir) {
    const std::vector<std::string> env = EnvironmentWith({
        "PILLSTORM_DATA_DIR=" + dataDir.string(),
        "XDG_STATE_HOME=" + (root_ / "state").string(),
        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
        "SDL_VIDEODRIVER=offscreen",
        "SDL_AUDIODRIVER=dummy",
        // Mesa's software renderer keeps a little until exit, which a sanitized build counts as a leak.
        "ASAN_OPTIONS=detect_leaks=0",
    });
    return RunProgram(PILLSTORM_BINARY, args, env, root_);
  }
  fs::path LogFile() const { return root_ / "state" / "pillstorm" / "pillstorm.log"; }

  fs::path root_;
};

TEST_F(QuietTerminalTest, EachKindOfRunPrintsWhatItShould) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool printsGameLines;
    bool writesLogFile;
  } cases[] = {
      {"window", {"--frames", "3"}, false, true},
      {"window with --log-stdout", {"--frames", "3", "--log-stdout"}, true, false},
      {"headless", {"--headless", "--frames", "3"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "state");
    const fixtures::Outcome outcome = Run(c.args, root_ / "data");
    ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
    EXPECT_EQ(Has(outcome.stdoutText, kGameLine), c.printsGameLines) << outcome.stdoutText;
    EXPECT_FALSE(Has(outcome.stderrText, kGameLine)) << outcome.stderrText;
    if (!c.printsGameLines) {
      EXPECT_EQ(outcome.stdoutText, "");
    }
    EXPECT_EQ(fs::exists(LogFile()), c.writesLogFile);
    if (c.writesLogFile) {
      EXPECT_TRUE(Has(ReadText(LogFile()), kGameLine));
    }
  }
}

// A data directory under a regular file: our own error, which a player must see.
TEST_F(QuietTerminalTest, AWindowStillPrintsOurOwnErrors) {
  std::ofstream(root_ / "not-a-folder") << "x";
  const fixtures::Outcome outcome = Run({"--frames", "3"}, root_ / "not-a-folder" / "data");
  ASSERT_EQ(outcome.status, 0) << outcome.stderrText;
  const std::string error = "pillstorm: cannot use data directory";
  EXPECT_TRUE(Has(outcome.stderrText, error)) << outcome.stderrText;
  EXPECT_FALSE(Has(outcome.stderrText, kGameLine)) << outcome.stderrText;
  EXPECT_EQ(outcome.stdoutText, "");
  EXPECT_TRUE(Has(ReadText(LogFile()), error)) << "the file holds the error as well";
}

}  // namespace
