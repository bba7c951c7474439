// Reading a play script: whatever the file, it is read within limits and refused in one line.
#include "app/script_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using script::ScriptFile;

fs::path Scratch(const std::string& name) {
  return fs::path(testing::TempDir()) / ("pillstorm-script-" + std::to_string(::getpid()) + "-" + name);
}

TEST(ScriptFileTest, AScriptBeyondTheLimitsIsRefusedInOneLineWithoutReadingItAll) {
  const fs::path huge = Scratch("huge.txt");
  {
    // Short comment lines, so only the size is over its limit.
    std::ofstream out(huge);
    const std::string line = "# " + std::string(62, 'x') + "\n";
    for (std::size_t written = 0; written <= ScriptFile::kMostBytes; written += line.size()) out << line;
  }
  const fs::path wide = Scratch("wide.txt");
  std::ofstream(wide) << "wait 1 frames\n# " << std::string(ScriptFile::kLongestLine, 'x') << "\nwait 1 frames\n";
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {huge.string(), huge.string() + ": the script is larger than 16 MiB"},
      {wide.string(), wide.string() + ":2: the line is longer than 65536 bytes"},
      // Endless, with no line break: it must stop at the first line's limit, not fill memory.
      {"/dev/zero", "/dev/zero:1: the line is longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto loaded = ScriptFile::Load(c.path);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_EQ(std::get<std::string>(loaded), c.message);
  }
  fs::remove(huge);
  fs::remove(wide);
}

TEST(ScriptFileTest, AScriptWithinTheLimitsLoads) {
  const fs::path file = Scratch("fits.txt");
  std::ofstream(file) << "# " << std::string(ScriptFile::kLongestLine - 2, 'x') << "\nwait 1 frames\n";
  auto loaded = ScriptFile::Load(file.string());
  ASSERT_TRUE(std::holds_alternative<std::vector<script::Command>>(loaded)) << std::get<std::string>(loaded);
  EXPECT_EQ(std::get<std::vector<script::Command>>(loaded).size(), 1u);
  fs::remove(file);
}

}  // namespace
