/*
 * Spawns a program with its stdout on a pipe, times its output lines and collects its exit status
 * and resource use. The constructor starts both the clock and the child; lines are then read
 * through one shared buffer, so a line consumed by one call is gone for the next. Wait drains the
 * pipe and reaps the child, and the destructor kills and reaps a child nobody waited for.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// The pointers borrow the strings' buffers, so the vector passed in must stay alive and unchanged
// until the spawn. The closing null ends the array, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Ours first: the first of two entries with one name is the one getenv finds.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = extra;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  return env;
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the program; the copy that dup2 makes as its stdout
  // does not carry the flag and stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<std::string> envText = Environment(extraEnv);
  std::vector<char*> argv = Pointers(argvText);
  std::vector<char*> envp = Pointers(envText);
  started_ = Clock::now();
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // As long as this process held a write end, reads would never see the end of the output.
  close(fds[1]);
  stdoutFd_ = fds[0];
  // posix_spawn returns the error number itself. The destructor does not run when a constructor
  // throws, so the pipe is closed here.
  if (failed != 0) {
    close(stdoutFd_);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() {
  // Killed before waiting, since Wait reads until the output ends and a running program could hold
  // it there.
  if (!waited_) {
    Signal(SIGKILL);
    Wait();
  }
}

std::optional<std::string> ChildProcess::NextLine() {
  for (;;) {
    // One read may bring several lines or part of one: after "a", a newline and "b", this returns
    // a, and b stays pending until its newline comes.
    if (auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t n = read(stdoutFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<double> ChildProcess::SecondsUntilLine(const std::function<bool(const std::string&)>& match) {
  while (auto line = NextLine()) {
    if (match(*line)) return std::chrono::duration<double>(Clock::now() - started_).count();
  }
  return std::nullopt;
}

void ChildProcess::Signal(int signal) { kill(pid_, signal); }

std::optional<double> ChildProcess::CpuSecondsSoFar() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: count the fields after its closing one.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skips the parenthesis and the blank after it, so the first field read is number 3.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Fields 3 on: state ... utime is field 14 and stime 15, counted from 1 in proc(5).
  for (int number = 3; number <= 15 && fields >> field; ++number)
    if (number >= 14) ticks += std::strtod(field.c_str(), nullptr);
  // Clock ticks to seconds: 250 ticks at 100 per second give 2.5.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ChildEnd ChildProcess::Wait() {
  // Drained first, because a child blocked on a full pipe would never exit.
  while (NextLine()) {
  }
  close(stdoutFd_);
  waited_ = true;
  int status = 0;
  rusage usage{};
  ChildEnd end;
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  end.wallSeconds = std::chrono::duration<double>(Clock::now() - started_).count();
  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  end.peakRssKiB = usage.ru_maxrss;  // Linux reports kibibytes
  return end;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 1, 2, 3, 10 give 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<std::string> GameEnvironment(const std::filesystem::path& dataDir) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return {"PILLSTORM_DATA_DIR=" + dataDir.string(), "XDG_STATE_HOME=" + (dataDir / "state").string(), "SDL_AUDIODRIVER=dummy",
          std::string("SDL_VIDEODRIVER=") + (driver != nullptr ? driver : "offscreen")};
}
