#pragma once
// A fixed number of PostgreSQL connections shared by the request threads. A connection found
// closed, or lost during a call, is opened again at its next lease; while the database cannot
// be reached a lease throws ApiError 503, so a client hears "try again", never a wrong answer.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/pqxx>

#include "server/api_error.h"

class ConnectionPool {
 public:
  using Preparer = std::function<void(pqxx::connection&)>;

  ConnectionPool(std::string address, size_t size, Preparer prepare);

  class Lease {
   public:
    Lease(ConnectionPool& owner, size_t held) : pool(&owner), slot(held) {}
    Lease(Lease&& other) noexcept : pool(other.pool), slot(other.slot) { other.pool = nullptr; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    pqxx::connection& operator*() const;
    pqxx::connection* operator->() const { return &**this; }
    // The connection is dropped instead of going back: it is opened afresh next time.
    void Discard();

   private:
    ConnectionPool* pool;
    size_t slot;
  };

  Lease Acquire();
  // Runs `work` on a leased connection; a lost connection is discarded and answered as 503.
  template <typename Work>
  auto With(Work&& work) {
    Lease lease = Acquire();
    try {
      return work(*lease);
    } catch (const pqxx::broken_connection&) {
      lease.Discard();
      throw Unavailable();
    } catch (const pqxx::in_doubt_error&) {
      lease.Discard();
      throw Unavailable();
    } catch (const pqxx::sql_error& error) {
      if (!IsConnectionLoss(error)) throw;
      lease.Discard();
      throw Unavailable();
    }
  }

 private:
  static ApiError Unavailable();
  // A shutting-down or restarting server ends sessions with these classes of error.
  static bool IsConnectionLoss(const pqxx::sql_error& error);
  void Open(size_t slot);
  void Release(size_t slot);

  const std::string address;
  const Preparer prepare;
  std::mutex mutex;
  std::condition_variable released;
  std::vector<std::unique_ptr<pqxx::connection>> connections;
  std::vector<size_t> idle;
};
