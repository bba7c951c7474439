#include "server/connection_pool.h"

#include "server/server_log.h"

namespace {
// How long a request waits for a free connection before it is told to come back.
constexpr auto kLeaseWait = std::chrono::seconds(3);
}  // namespace

ConnectionPool::ConnectionPool(std::string inAddress, size_t size, Preparer inPrepare)
    : address(std::move(inAddress)), prepare(std::move(inPrepare)), connections(size) {
  for (size_t slot = 0; slot < size; ++slot) idle.push_back(slot);
}

ConnectionPool::Lease::~Lease() {
  if (pool != nullptr) pool->Release(slot);
}

pqxx::connection& ConnectionPool::Lease::operator*() const { return *pool->connections[slot]; }

void ConnectionPool::Lease::Discard() { pool->connections[slot].reset(); }

ConnectionPool::Lease ConnectionPool::Acquire() {
  size_t slot = 0;
  {
    std::unique_lock lock(mutex);
    if (!released.wait_for(lock, kLeaseWait, [&] { return !idle.empty(); }))
      throw ApiError(503, "busy", "the server is busy; try again", 1);
    slot = idle.back();
    idle.pop_back();
  }
  Lease lease(*this, slot);
  if (!connections[slot] || !connections[slot]->is_open()) Open(slot);
  return lease;
}

void ConnectionPool::Open(size_t slot) {
  connections[slot].reset();
  try {
    auto connection = std::make_unique<pqxx::connection>(address);
    prepare(*connection);
    connections[slot] = std::move(connection);
  } catch (const pqxx::broken_connection& error) {
    ServerLog::Line("database: cannot connect: " + ServerLog::Outside(error.what()));
    throw Unavailable();
  }
}

void ConnectionPool::Release(size_t slot) {
  {
    std::lock_guard lock(mutex);
    idle.push_back(slot);
  }
  released.notify_one();
}

ApiError ConnectionPool::Unavailable() {
  return ApiError(503, "database_unavailable", "the database cannot be reached; try again", 1);
}

bool ConnectionPool::IsConnectionLoss(const pqxx::sql_error& error) {
  const std::string state = error.sqlstate();
  return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
}
