/*
 * Runs the server binary as a child process and talks to it over HTTP. A constructor settles the
 * database address and log file, then Start forks, executes the binary and reads one line of its
 * output to learn the port, which Call and the helpers built on it then use. Stop and Kill end the
 * child but leave the database, so a later Start finds the same data. The child's pid, -1 while
 * none runs, ties these steps together, and Start overwrites it, so end one child before starting
 * the next.
 */
#include "services_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <pqxx/pqxx>

namespace {
// The process id separates test programs running side by side, the counter separates servers
// within one program, and the clock digits make a clash unlikely when a process id comes round
// again. A result looks like t4242_0_123456, which PostgreSQL accepts as a name without quotes.
std::string Unique(const char* prefix) {
  static std::atomic<int> counter{0};
  return std::string(prefix) + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
}

// Stops at a newline, at end of file or on an error, so a child that dies early gives an empty or
// partial line.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}
}  // namespace

std::string ServicesProcess::TestClusterDir() { return PILLSTORM_TEST_CLUSTER_DIR; }

std::string ServicesProcess::ClusterAddress(const std::string& clusterDir) {
  std::ifstream portFile(clusterDir + "/port");
  std::ifstream passwordFile(clusterDir + "/password");
  int port = 0;
  std::string password;
  if (!(portFile >> port) || !(passwordFile >> password))
    throw std::runtime_error("no cluster in " + clusterDir + " (run the server tests through ctest)");
  return "host=127.0.0.1 port=" + std::to_string(port) + " user=postgres password=" + password;
}

ServicesProcess::ServicesProcess(std::vector<std::string> givenFlags, std::string givenClusterDir)
    : flags(std::move(givenFlags)), clusterDir(givenClusterDir.empty() ? TestClusterDir() : std::move(givenClusterDir)) {
  const std::string name = Unique("t");
  pqxx::connection connection(ClusterAddress(clusterDir) + " dbname=postgres");
  // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this cannot be a pqxx::work.
  pqxx::nontransaction create(connection);
  create.exec("CREATE DATABASE " + name);  // our own generated name, not outside text
  database = ClusterAddress(clusterDir) + " dbname=" + name;
  logFile = std::string(PILLSTORM_TEST_SCRATCH_DIR) + "/" + name + ".log";
  Start();
}

// Creates no database: it copies the address and flags, and takes a log name of its own so the two
// servers' lines stay apart. Nothing refers to `other` afterwards.
ServicesProcess::ServicesProcess(SameDatabase same)
    : flags(same.other.flags), clusterDir(same.other.clusterDir), database(same.other.database),
      logFile(same.other.logFile + ".second") {
  Start();
}

ServicesProcess::~ServicesProcess() {
  // The check matters because kill() takes pid -1 to mean all the processes the caller may signal.
  if (child > 0) Stop();
}

std::string ServicesProcess::DatabaseAddress() const { return database; }

void ServicesProcess::Start() {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  // Port 0 lets the system pick a free port, so many servers can run at once. The wide rates keep
  // ordinary tests clear of the limits.
  std::vector<std::string> args = {PILLSTORM_SERVICES_BINARY, "--assets", PILLSTORM_ASSET_DIR, "--port", "0",
                                   "--test-clock", "--hash-kib", "64", "--hash-passes", "1",
                                   "--connections", "8", "--threads", "32",
                                   "--signup-rate", "1000/1000", "--address-rate", "1000/1000"};
  args.insert(args.end(), flags.begin(), flags.end());
  child = fork();
  if (child == 0) {
    // The address holds the cluster's password: kept off the command line.
    setenv("PILLSTORM_SERVICES_DATABASE", database.c_str(), 1);
    // Standard output carries the port line to the parent. Standard error goes to the log, opened
    // for appending so that a restart adds to it.
    dup2(out[1], STDOUT_FILENO);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(log, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. It skips the exit handlers and buffered output inherited from
    // the test program.
    _exit(127);
  }
  // While the parent held this end open, ReadLine would wait forever for a child that exits
  // without printing.
  close(out[1]);
  const std::string line = ReadLine(out[0]);
  close(out[0]);
  const size_t colon = line.rfind(':');
  if (line.find("listening on") == std::string::npos || colon == std::string::npos)
    throw std::runtime_error("the server did not start: " + Log());
  // The port is what follows the last colon, so a line ending in ":41234" gives 41234.
  port = std::stoi(line.substr(colon + 1));
}

void ServicesProcess::Stop() {
  kill(child, SIGTERM);
  // Waiting reaps the child and makes sure it has gone before a caller starts another.
  waitpid(child, nullptr, 0);
  child = -1;
}

void ServicesProcess::Kill() {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  child = -1;
}

std::string ServicesProcess::Log() const {
  std::ifstream file(logFile);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

Reply ServicesProcess::Call(const std::string& method, const std::string& path, const std::string& token,
                            const std::string& body, const httplib::Headers& extra) const {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  httplib::Headers headers = extra;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  // GET and OPTIONS ignore `body`, and a method not named here is sent as POST.
  httplib::Result result = method == "GET"    ? client.Get(path, headers)
                           : method == "PUT"  ? client.Put(path, headers, body, "application/json")
                           : method == "OPTIONS" ? client.Options(path, headers)
                                                 : client.Post(path, headers, body, "application/json");
  Reply reply;
  // No answer at all, such as a refused connection or a timeout, comes back as status 0 rather
  // than an exception.
  if (!result) return reply;
  reply.status = result->status;
  reply.body = result->body;
  // The last argument turns parse exceptions off; bad text gives a discarded value, which becomes
  // null.
  reply.json = nlohmann::json::parse(result->body, nullptr, false);
  if (reply.json.is_discarded()) reply.json = nullptr;
  reply.retryAfter = result->get_header_value("Retry-After");
  reply.allowOrigin = result->get_header_value("Access-Control-Allow-Origin");
  return reply;
}

Reply ServicesProcess::Post(const std::string& path, const nlohmann::json& body, const std::string& token) const {
  return Call("POST", path, token, body.dump());
}

Reply ServicesProcess::Get(const std::string& path, const std::string& token) const { return Call("GET", path, token); }

void ServicesProcess::SetClock(const std::string& isoMoment) const {
  const Reply reply = Post("/v1/test/clock", {{"now", isoMoment}});
  if (reply.status != 200) throw std::runtime_error("setting the clock failed: " + reply.body);
}

// Makes an account, then trades its id and secret for the token that Call sends as a bearer token.
// It throws on failure, so a test never goes on with half a player.
ServicesProcess::Player ServicesProcess::NewPlayer() const {
  const Reply created = Post("/v1/accounts", nlohmann::json::object());
  if (created.status != 201) throw std::runtime_error("no account: " + created.body);
  Player player{created.json["account_id"], created.json["secret"], ""};
  const Reply session = Post("/v1/sessions", {{"account_id", player.id}, {"secret", player.secret}});
  if (session.status != 201) throw std::runtime_error("no sign-in: " + session.body);
  player.token = session.json["token"];
  return player;
}
