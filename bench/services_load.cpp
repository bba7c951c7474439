// The game-services server at scale: seeds N players (default 1,000,000) with scores on both
// boards in all three spans, then runs the game's own mix of calls from C clients (default 200)
// for S seconds against the real program on its own PostgreSQL cluster: per client session a
// sign-in, two score reports, twelve achievement reports and a board listing with the caller's
// rank and neighbours. Prints reports per second, p50 and p99 of each call, and the same
// cluster's pgbench simple-update rate measured in this run, with the ratio.
//   services_load [--players N] [--clients C] [--seconds S] [--connections N] [--keep]
//     --connections: the server's to PostgreSQL (64); --keep: reuse the cluster seeded last time;
//     --replica: a streaming replica of the cluster (a second cluster here) serves the listings' reads
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "child_process.h"
#include "server/migrations.h"
#include "server/secrets.h"

namespace {
using Clock = std::chrono::steady_clock;
// Seed stores one hash of this for every player and each client signs in with it, so changing it
// needs a freshly seeded cluster.
constexpr const char* kSecret = "services-load-shared-secret";
// The order matters: Client sends scores below 2600 to index 0 and the growing kill counter to
// index 1, and Seed uses the same 0 and 1 as board numbers.
const char* const kBoards[] = {"CgkIPZ56Z4saVwEAIQDQ", "CgkIiYXqIsCVMEEAIQDQ"};
const char* const kAchievements[] = {
    "CgkIQ3_8p76TGqEAIQCQ", "CgkIufjEJYKbWhEAIQMQ", "CgkI9hVARafPW0EAIQBQ", "CgkIJwzEWJpwryEAIQNQ",
    "CgkIpZCOJO_rqVEAIQDQ", "CgkIlHUW3qyWviEAIQAQ", "CgkIiVj2MFeD0XEAIQHQ", "CgkIJVnJ-bSLqREAIQGQ",
    "CgkIMo7ftwqmZJEAIQNQ", "CgkIpn83dzKx2CEAIQKQ", "CgkIiTuKyukskiEAIQFQ", "CgkIKHDXMGnP8rEAIQIQ"};

struct Options {
  int64_t players = 1'000'000;
  int clients = 200;
  int seconds = 30;
  int connections = 64;  // the server's to PostgreSQL
  bool keep = false;
  bool replica = false;
};

// A flag that takes a value matches only when another argument follows it, so a trailing
// "--players" falls through to the usage message and exit code 2, as an unknown flag does. A value
// that is not a number makes std::stoi or std::stoll throw.
Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--keep") options.keep = true;
    else if (flag == "--replica") options.replica = true;
    else if (i + 1 < argc && flag == "--players") options.players = std::stoll(argv[++i]);
    else if (i + 1 < argc && flag == "--clients") options.clients = std::stoi(argv[++i]);
    else if (i + 1 < argc && flag == "--seconds") options.seconds = std::stoi(argv[++i]);
    else if (i + 1 < argc && flag == "--connections") options.connections = std::stoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: services_load [--players N] [--clients C] [--seconds S] [--connections N] [--keep] [--replica]\n");
      std::exit(2);
    }
  }
  return options;
}

// Runs a shell command and returns its standard output; standard error is not captured unless the
// command redirects it with 2>&1. The number in the exception is the raw wait status, so an exit
// code of 1 shows as 256, and -1 means the pipe could not be opened.
std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  if (status != 0) throw std::runtime_error("failed (" + std::to_string(status) + "): " + command + "\n" + out);
  return out;
}

std::string ClusterAddress(const std::string& script, const std::filesystem::path& dir) {
  std::string address = Run(script + " address " + dir.string());
  // Exactly one character is dropped, so the script has to print the address followed by a single
  // newline.
  address.pop_back();
  return address;
}

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Players 1..N with one shared secret (hashing a million secrets would take hours), and for each
// board and span a best score in the current day and week.
void Seed(const std::string& address, int64_t players) {
  pqxx::connection connection(address);
  Migrations::Apply(connection);
  const int64_t now = NowMicros();
  const int64_t day = now / 86'400'000'000;
  // Day 0, 1 January 1970, was a Thursday, so adding 3 makes weeks turn on Monday: Sunday, day 3,
  // gives 6 / 7 = 0 and Monday, day 4, gives 7 / 7 = 1.
  const int64_t week = (day + 3) / 7;
  const std::string hash = Secrets::SlowHash(kSecret, SecretHashCost{});
  // Players and all six sets of scores go in as one transaction, so a seeding that fails part way
  // leaves none of these rows behind.
  pqxx::work work(connection);
  // No id is given here, while the score rows below and the clients' sign-ins use 1 to N, so this
  // counts on an empty table whose ids start at 1.
  work.exec_params("INSERT INTO players (secret_hash, created_us) SELECT $1, $2 - 86400000000 * 30 FROM generate_series(1, $3)",
                   hash, now, players);
  const char* const highest[] = {"2600", "50000"};
  for (int board = 0; board < 2; ++board)
    for (int span = 0; span < 3; ++span) {
      // The all-time span has a single period, 0; the other two use the number of the current day
      // or week.
      const int64_t period = span == 0 ? day : span == 1 ? week : 0;
      // The all-time bests a month old, so the kill board's growth check lets the clients' reports through.
      const int64_t achieved = span == 2 ? now - 86'400'000'000 * 30 : now;
      // Scores run from 0 to one below the limit, 0 to 2599 on the first board, and each time is
      // moved back by up to an hour so that the rows do not all share one.
      work.exec_params("INSERT INTO board_scores (board, span, period, player_id, score, achieved_us, seq) "
                       "SELECT $1, $2, $3, p, floor(random() * " + std::string(highest[board]) + ")::bigint, "
                       "$4 - (random() * 3600e6)::bigint, nextval('board_scores_seq') FROM generate_series(1, $5) p",
                       board, span, period, achieved, players);
    }
  work.commit();
  // VACUUM cannot run inside a transaction block, hence the nontransaction after the commit. It
  // leaves fresh planner statistics, so the run does not start on tables the planner knows nothing
  // about.
  pqxx::nontransaction analyse(connection);
  analyse.exec("VACUUM ANALYZE");
}

// Shared by all client threads, which write through the two locking methods. main reads the maps
// without the lock, which holds only because it has joined every client first.
struct Samples {
  std::mutex mutex;
  std::map<std::string, std::vector<double>> millis;
  std::map<std::string, int64_t> failures;
  std::map<std::string, std::string> firstFailure;
  void NoteFailure(const std::string& call, const std::string& what) {
    std::lock_guard lock(mutex);
    // try_emplace leaves an existing entry alone, so the first failure of each call is the one
    // kept.
    firstFailure.try_emplace(call, what);
  }
  void Add(const std::string& call, double ms, bool ok) {
    std::lock_guard lock(mutex);
    // Failed calls are timed as well, so a timeout counts towards the percentiles and not just the
    // failure count.
    millis[call].push_back(ms);
    if (!ok) ++failures[call];
  }
};

// Takes a copy because it sorts. The index is share times the count, rounded down: for 200 values
// a share of 0.99 picks index 198, the second largest. The min keeps a share of 1 on the last
// element.
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// One thread's work: whole sessions, one after another over a kept-alive connection, until the end
// time. That time is checked only between sessions, so the last one runs on past it.
void Client(int port, int index, int64_t players, Clock::time_point end, Samples& samples, std::atomic<int64_t>& reports) {
  const auto runStart = Clock::now();
  httplib::Client http("127.0.0.1", port);
  http.set_keep_alive(true);
  // Without this, small requests could be held back to be merged with later data, and that wait
  // would show up as server latency.
  http.set_tcp_nodelay(true);
  http.set_read_timeout(30, 0);
  // Each client has its own fixed seed, so its sequence of random draws is the same from run to
  // run, while the clients differ from each other.
  std::mt19937_64 random(static_cast<uint64_t>(index) * 7919 + 1);
  std::uniform_int_distribution<int64_t> pickPlayer(1, players);
  int64_t sent = 0;
  // Ids stay new across runs on a kept cluster.
  const std::string runId = "load" + std::to_string(NowMicros());
  // Times one request, records it, and returns the body, or an empty string when there was no
  // reply or the status was 300 or above. Callers take an empty string as failure, so a report is
  // counted only when its reply has a body.
  auto timed = [&](const char* call, auto&& request) {
    const auto started = Clock::now();
    httplib::Result result = request();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    const bool ok = result && result->status < 300;
    samples.Add(call, ms, ok);
    if (!ok) samples.NoteFailure(call, result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error()));
    return ok ? result->body : std::string();
  };
  while (Clock::now() < end) {
    const int64_t player = pickPlayer(random);
    const std::string signIn = nlohmann::json{{"account_id", std::to_string(player)}, {"secret", kSecret}}.dump();
    const std::string session = timed("sign in", [&] { return http.Post("/v1/sessions", signIn, "application/json"); });
    // A failed sign-in ends this session at once; the next turn draws another player.
    if (session.empty()) continue;
    const httplib::Headers token = {{"Authorization", "Bearer " + nlohmann::json::parse(session)["token"].get<std::string>()}};
    // The client index keeps ids apart when two threads start in the same microsecond, and the
    // counter keeps them apart within one thread.
    auto reportId = [&] { return runId + "-" + std::to_string(index) + "-" + std::to_string(sent++); };
    for (int board = 0; board < 2; ++board) {
      // A kill counter only grows, and slower than the game can kill: half a virus a second.
      const int64_t kills = static_cast<int64_t>(std::hash<int64_t>{}(player) % 50000) +
                            std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - runStart).count() / 2;
      const int64_t score = board == 0 ? static_cast<int64_t>(random() % 2600) : kills;
      const std::string body = nlohmann::json{{"report_id", reportId()}, {"score", score}}.dump();
      if (!timed("score report", [&] { return http.Post(std::string("/v1/leaderboards/") + kBoards[board] + "/scores", token, body, "application/json"); }).empty())
        ++reports;
    }
    for (const char* achievement : kAchievements) {
      const std::string body = nlohmann::json{{"report_id", reportId()}, {"progress", static_cast<double>(random() % 101)}}.dump();
      if (!timed("achievement report", [&] { return http.Post(std::string("/v1/achievements/") + achievement + "/progress", token, body, "application/json"); }).empty())
        ++reports;
    }
    // Both listings below ask for the same board and span, so their timings differ by what is
    // asked for, not by where.
    const std::string board = kBoards[random() % 2];
    const char* span = random() % 2 == 0 ? "all_time" : "today";
    timed("rank and neighbours", [&] { return http.Get("/v1/leaderboards/" + board + "/" + span + "?limit=1&around=5", token); });
    timed("top 100", [&] { return http.Get("/v1/leaderboards/" + board + "/" + span + "?limit=100&around=0", token); });
  }
}

double PgbenchRate(const std::string& pgbench, const std::string& cluster, int clients, int seconds) {
  const std::string target = " '" + cluster + " dbname=pgbench'";
  // The database is dropped first because a kept cluster still has the one from the last run. The
  // statements are separate -c options because psql would send a single string as one transaction,
  // in which neither is allowed.
  Run("psql -q -c 'DROP DATABASE IF EXISTS pgbench' -c 'CREATE DATABASE pgbench' '" + cluster + " dbname=postgres'");
  Run(pgbench + " -q -i -s 50" + target + " 2>&1");
  const std::string out = Run(pgbench + " -b simple-update -c " + std::to_string(clients) + " -j 8 -T " +
                              std::to_string(seconds) + target + " 2>&1");
  std::smatch match;
  // Picks the number out of pgbench's summary: "tps = 1234.5" gives 1234.5.
  if (!std::regex_search(out, match, std::regex(R"(tps = ([0-9.]+))"))) throw std::runtime_error("no tps in: " + out);
  return std::stod(match[1]);
}
}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  Secrets::Initialise();
  const std::filesystem::path cluster = std::filesystem::path(PILLSTORM_BUILD_DIR) / "services-load" / "cluster";
  const std::string script = std::string(PILLSTORM_SOURCE_DIR) + "/scripts/pg-cluster";
  // The marker file is written only after Seed returns, so a cluster whose seeding was cut short
  // is rebuilt even with --keep. On a reused cluster --players no longer seeds anything; it only
  // sets the range of ids the clients draw from.
  const bool reuse = options.keep && std::filesystem::exists(cluster / "seeded");
  if (!reuse) {
    // A cluster left running must stop before its directory is deleted; "|| true" keeps Run from
    // throwing when there is nothing to stop.
    Run(script + " stop " + cluster.string() + " 2>/dev/null || true");
    std::filesystem::remove_all(cluster);
  }
  // Set before the start command, since the script inherits this process's environment.
  setenv("PILLSTORM_PG_OPTIONS", "-c shared_buffers=2GB -c max_wal_size=8GB -c checkpoint_timeout=30min", 1);
  Run(script + " start " + cluster.string());
  const std::string clusterAddress = ClusterAddress(script, cluster);
  const std::string address = clusterAddress + " dbname=pillstorm";
  try {
    if (!reuse) {
      Run("psql -q -c 'CREATE DATABASE pillstorm' '" + clusterAddress + " dbname=postgres'");
      const auto seedStart = Clock::now();
      Seed(address, options.players);
      std::printf("seeded %lld players x 2 boards x 3 spans in %.1f s\n", static_cast<long long>(options.players),
                  std::chrono::duration<double>(Clock::now() - seedStart).count());
      Run("touch " + (cluster / "seeded").string());
    }
    std::vector<std::string> environment = {"PILLSTORM_SERVICES_DATABASE=" + address};
    const std::filesystem::path replica = cluster.parent_path() / "replica";
    if (options.replica) {
      Run(script + " stop " + replica.string() + " 2>/dev/null || true");
      std::filesystem::remove_all(replica);
      const auto copyStart = Clock::now();
      Run(script + " replica " + replica.string() + " " + cluster.string());
      environment.push_back("PILLSTORM_SERVICES_REPLICA=" + ClusterAddress(script, replica) + " dbname=pillstorm");
      std::printf("streaming replica made and started in %.1f s\n", std::chrono::duration<double>(Clock::now() - copyStart).count());
    }
    ChildProcess server(PILLSTORM_SERVICES_BINARY,
                        {"--assets", PILLSTORM_ASSET_DIR, "--port", "0", "--threads",
                         std::to_string(options.clients + 16), "--connections", std::to_string(options.connections), "--account-rate", "1000/1000",
                         "--address-rate", "1000000/1000000"},
                        environment);
    int port = 0;
    const auto ready = server.SecondsUntilLine([&](const std::string& line) {
      const size_t colon = line.rfind(':');
      if (line.find("listening on") == std::string::npos) return false;
      port = std::stoi(line.substr(colon + 1));
      return true;
    });
    if (!ready) throw std::runtime_error("the server did not start");
    std::printf("server ready (boards loaded) in %.1f s\n", *ready);

    Samples samples;
    std::atomic<int64_t> reports{0};
    const auto started = Clock::now();
    const auto end = started + std::chrono::seconds(options.seconds);
    std::vector<std::thread> clients;
    for (int i = 0; i < options.clients; ++i)
      clients.emplace_back(Client, port, i, options.players, end, std::ref(samples), std::ref(reports));
    for (std::thread& client : clients) client.join();
    // Taken after the joins, so sessions that ran past the end time are divided by the time they
    // really took. A full session makes 14 reports: 600 sessions in 30 s give 280 per second.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    const double reportRate = static_cast<double>(reports.load()) / elapsed;
    // The server is ended here both to collect its peak memory and CPU time and so that pgbench
    // later has the cluster without it.
    server.Signal(SIGTERM);
    const ChildEnd serverEnd = server.Wait();

    std::printf("%d clients, %d s, %lld players\n", options.clients, options.seconds, static_cast<long long>(options.players));
    std::printf("%-22s %10s %10s %10s %10s\n", "call", "count", "p50 ms", "p99 ms", "failed");
    for (const auto& [call, millis] : samples.millis)
      std::printf("%-22s %10zu %10.2f %10.2f %10lld\n", call.c_str(), millis.size(), Percentile(millis, 0.5),
                  Percentile(millis, 0.99), static_cast<long long>(samples.failures[call]));
    for (const auto& [call, what] : samples.firstFailure) std::printf("first failure of %s: %.200s\n", call.c_str(), what.c_str());
    std::printf("reports per second: %.0f\n", reportRate);
    std::printf("server: peak resident memory %.0f MiB, %.0f CPU seconds\n", static_cast<double>(serverEnd.peakRssKiB) / 1024,
                serverEnd.cpuSeconds);
    if (options.replica) {
      std::printf("replica replay lag after the run, s: %s",
                  Run("psql -tAq -c 'SELECT extract(epoch FROM now() - pg_last_xact_replay_timestamp())' '" +
                      ClusterAddress(script, replica) + " dbname=pillstorm'").c_str());
      Run(script + " stop " + replica.string());
    }
    // Uses as many clients as the load did, for at most 30 s: a 120 s load is compared with a 30 s
    // pgbench run.
    const double pgbench = PgbenchRate("/usr/lib/postgresql/15/bin/pgbench", clusterAddress, options.clients, std::min(options.seconds, 30));
    std::printf("pgbench simple-update, %d clients, same cluster: %.0f tps; reports / pgbench = %.2f\n", options.clients, pgbench,
                reportRate / pgbench);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "services_load: %s\n", error.what());
    // The cluster is stopped on failure too, but its directory stays, so a later run with --keep
    // can reuse it if seeding had finished.
    Run(script + " stop " + cluster.string());
    return 1;
  }
  Run(script + " stop " + cluster.string());
  return 0;
}
