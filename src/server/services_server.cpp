#include "server/services_server.h"

#include <sys/socket.h>

#include <chrono>

#include "server/migrations.h"
#include "server/server_log.h"

namespace {
constexpr auto kCatchUpEvery = std::chrono::milliseconds(250);
constexpr int kCatchUpsPerCount = 40;  // the completion shares every ten seconds
constexpr time_t kIdleConnectionSeconds = 30;
constexpr size_t kCallsPerConnection = 100'000;
constexpr int kListenBacklog = 4096;

// The schema is brought up to date before any connection of the pool prepares its statements.
const std::string& Migrated(const std::string& address) {
  pqxx::connection connection(address);
  const int applied = Migrations::Apply(connection);
  if (applied > 0) ServerLog::Line("schema: applied " + std::to_string(applied) + " migration(s)");
  return address;
}
}  // namespace

ServicesServer::ServicesServer(ServerSettings given)
    : settings(std::move(given)),
      catalog(GameCatalog::Load(settings.assetDir)),
      pool(Migrated(settings.database), static_cast<size_t>(settings.connections), PrepareAll),
      readPool(settings.replica.empty() ? settings.database : settings.replica, static_cast<size_t>(settings.readConnections),
               PrepareAll),
      index(pool),
      accounts(pool, clock, settings.hashCost, settings.sessionHours),
      names(pool),
      scores(pool, clock, catalog, index),
      achievements(pool, clock, catalog),
      listing(readPool, clock, catalog, index),
      feed(pool, settings.publicUrl, settings.pictureDir),
      api(http, ApiParts{settings, clock, pool, catalog, accounts, names, scores, achievements, listing, feed}) {
  const int threads = settings.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http.set_keep_alive_max_count(kCallsPerConnection);
  // Small answers go out at once instead of waiting for the client's acknowledgement.
  http.set_tcp_nodelay(true);
  // The library's own options also share the port with any other process (SO_REUSEPORT); ours
  // only allow a quick restart, and remember the socket to widen its backlog once it listens.
  http.set_socket_options([this](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listeningSocket = socket;
  });
  http.set_keep_alive_timeout(kIdleConnectionSeconds);
  // Whatever committed before the loads is in them; what commits after is caught up.
  index.CatchUp();
  const int64_t now = clock.NowMicros();
  for (int board = 0; board < kBoardCount; ++board)
    for (const Span span : {Span::Today, Span::Week, Span::AllTime})
      index.Read(board, span, RankIndex::PeriodOf(span, now), [](const RankOrder&) {});
  achievements.CountCompletions();
  keeper = std::thread([this] { Keep(); });
}

ServicesServer::~ServicesServer() {
  Stop();
  keeper.join();
}

void ServicesServer::PrepareAll(pqxx::connection& connection) {
  connection.prepare("ping", "SELECT 1");
  Accounts::Prepare(connection);
  PlayerNames::Prepare(connection);
  ReportLedger::Prepare(connection);
  ScoreReports::Prepare(connection);
  AchievementReports::Prepare(connection);
  RankIndex::Prepare(connection);
  BoardListing::Prepare(connection);
  PromotionFeed::Prepare(connection);
}

int ServicesServer::Bind() {
  const int port = settings.port == 0 ? http.bind_to_any_port(settings.listenAddress)
                                      : (http.bind_to_port(settings.listenAddress, settings.port) ? settings.port : -1);
  if (port < 0) throw std::runtime_error("cannot listen on " + settings.listenAddress + ":" + std::to_string(settings.port));
  // The library listens with a backlog of 5: two hundred clients connecting at once would wait
  // a second each for the kernel to retry. Listening again on the socket widens it.
  ::listen(listeningSocket, kListenBacklog);
  return port;
}

void ServicesServer::Serve() { http.listen_after_bind(); }

void ServicesServer::Stop() {
  http.stop();
  {
    std::lock_guard lock(keeperMutex);
    stopping = true;
  }
  keeperWake.notify_all();
}

void ServicesServer::Keep() {
  bool reportedLoss = false;
  for (int round = 1;; ++round) {
    {
      std::unique_lock lock(keeperMutex);
      if (keeperWake.wait_for(lock, kCatchUpEvery, [this] { return stopping; })) return;
    }
    try {
      index.CatchUp();
      if (round % kCatchUpsPerCount == 0) achievements.CountCompletions();
      reportedLoss = false;
    } catch (const std::exception& error) {
      if (!reportedLoss) ServerLog::Line("keeper: " + ServerLog::Outside(error.what()) + "; trying again");
      reportedLoss = true;
    }
  }
}
