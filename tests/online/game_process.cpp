/*
 * Runs the game program as a child process, feeds it a play script and collects what it prints
 * until it ends or is killed. Play and PlayInWindow write the script to disk, build the argument
 * list and hand both to Run, which forks and reads the child's output through a pipe into a
 * GameRun. GameRun::Values then picks pieces out of that text, while PendingReportIds reads the
 * device's database itself, without starting the game. The object holds nothing but two paths, so
 * what one run leaves for the next lies on disk.
 */
#include "game_process.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

std::vector<std::string> GameRun::Values(std::string_view prefix, std::string_view suffix) const {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    // A last line without a newline, as a killed game may leave, is still examined.
    if (end == std::string::npos) end = output.size();
    const std::string_view line(output.data() + start, end - start);
    // The size test keeps prefix and suffix from sharing characters: "abc" begins with "ab" and
    // ends with "bc", but 3 - 2 - 2 would wrap below zero as an unsigned length.
    if (line.starts_with(prefix) && line.ends_with(suffix) && line.size() >= prefix.size() + suffix.size())
      values.emplace_back(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
    start = end + 1;
  }
  return values;
}

GameRun GameProcess::Play(const std::string& server, const std::string& script, const std::string& killAt,
                          int seed) const {
  const std::filesystem::path scriptFile = dataDir_.string() + ".script";
  // The script lies beside the data directory, not in it. The temporary stream closes at the end
  // of this statement, so the file is complete before the child starts.
  std::ofstream(scriptFile) << script;
  return Run({"--headless", "--seed", std::to_string(seed), "--data-dir", dataDir_.string(), "--services", server,
              "--script", scriptFile.string()},
             killAt, false);
}

GameRun GameProcess::PlayInWindow(const std::string& server, const std::string& script) const {
  const std::filesystem::path scriptFile = dataDir_.string() + ".script";
  std::ofstream(scriptFile) << script;
  return Run({"--seed", "1", "--width", "360", "--height", "640", "--data-dir", dataDir_.string(), "--services", server,
              "--script", scriptFile.string()},
             "", true);
}

GameRun GameProcess::Run(std::vector<std::string> args, const std::string& killAt, bool offscreen) const {
  args.insert(args.begin(), PILLSTORM_BINARY);
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
    if (offscreen) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      // Mesa keeps what its context took until exit; that is not ours to report.
      const char* asan = std::getenv("ASAN_OPTIONS");
      // Appended, so that options already in the environment stay in force.
      setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, and the caller sees status 127.
    _exit(127);
  }
  // While the parent held its own copy of the write end, read would never report the end of the
  // output and the loop below would hang.
  close(out[1]);
  GameRun run;
  std::string line;
  char c = 0;
  // Single bytes are read so that a line is seen the moment its newline arrives and the kill
  // follows at once. After the kill the loop goes on until the pipe is empty.
  while (read(out[0], &c, 1) == 1) {
    run.output += c;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!killAt.empty() && !run.killed && line.starts_with(killAt)) {
      kill(child, SIGKILL);
      run.killed = true;
    }
    line.clear();
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal, whether by killAt or by a crash, leaves the status at -1.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

std::vector<std::string> GameProcess::PendingReportIds() const {
  std::vector<std::string> ids;
  sqlite3* db = nullptr;
  const std::string file = (dataDir_ / "game_services.sqlite").string();
  // Opened read-only, so a missing database is not created but gives an empty list. SQLite may
  // hand out a handle even when opening fails, hence the close.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return ids;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT report_id FROM pending_reports ORDER BY rowid", -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return ids;
}
