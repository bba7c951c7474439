#pragma once
// The game program as a player's device runs it: headless, on a data directory of its own, with
// a play script, against a game-services server; its log read line by line as it comes, so a
// test can kill it with SIGKILL at a chosen line.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct GameRun {
  std::string output;  // standard output and error
  bool killed = false;
  int status = -1;     // exit status when not killed

  // Of every line that begins with `prefix` and ends with `suffix`, what lies between, in order.
  std::vector<std::string> Values(std::string_view prefix, std::string_view suffix = "") const;
};

class GameProcess {
 public:
  // `configHome` stands for the player's configuration directory (an empty one: no player file).
  GameProcess(std::filesystem::path dataDir, std::filesystem::path configHome)
      : dataDir_(std::move(dataDir)), configHome_(std::move(configHome)) {}

  // Plays `script` with `--services server`; when `killAt` is not empty, SIGKILLs the game as soon
  // as a line beginning with it has been logged.
  GameRun Play(const std::string& server, const std::string& script, const std::string& killAt = "",
               int seed = 1) const;
  // The same in an offscreen window of a phone's 360 x 640, where the script can take screenshots.
  GameRun PlayInWindow(const std::string& server, const std::string& script) const;

  // The ids of the reports that wait in the device's record.
  std::vector<std::string> PendingReportIds() const;

  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  GameRun Run(std::vector<std::string> args, const std::string& killAt, bool offscreen) const;

  std::filesystem::path dataDir_;
  std::filesystem::path configHome_;
};
