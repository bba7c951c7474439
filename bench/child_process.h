#pragma once
// A program run as a child process for the whole-game benchmarks: started at once with extra
// environment variables, its stdout read line by line, its end collected with the kernel's own
// accounting (CPU time, peak resident memory).
// Limits: stderr is left alone (it goes where ours goes); one child per object; Linux only.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ChildEnd {
  int exitStatus = -1;  // -1: ended by a signal
  int signal = 0;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user + system
  long peakRssKiB = 0;
};

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Seconds from the start until the first stdout line that `match` accepts; none at end of output.
  std::optional<double> SecondsUntilLine(const std::function<bool(const std::string&)>& match);
  void Signal(int signal);
  // User + system CPU seconds the running child has used so far, all its threads; nullopt once it is gone.
  std::optional<double> CpuSecondsSoFar() const;
  // Reads what is left of stdout and waits for the end; once only.
  ChildEnd Wait();

 private:
  std::optional<std::string> NextLine();

  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  Clock::time_point started_;
  std::string pending_;
  bool waited_ = false;
};

// Seconds of a process run, several times: the median is what the benchmarks report.
double Median(std::vector<double> values);

// The variables every whole-game run gets: its own data directory (and the log of a windowed run
// under it), no sound device, and the offscreen video driver unless the caller chose one.
std::vector<std::string> GameEnvironment(const std::filesystem::path& dataDir);
