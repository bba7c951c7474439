#pragma once
// Display names: set (validated, unique whatever the case) and read.
#include <cstdint>
#include <optional>
#include <string>

#include <pqxx/pqxx>

#include "server/connection_pool.h"

class PlayerNames {
 public:
  explicit PlayerNames(ConnectionPool& inPool) : pool(inPool) {}
  static void Prepare(pqxx::connection& connection);

  // Throws ApiError 400 for an invalid name, 409 for one another player holds.
  void Set(int64_t player, const std::string& name);
  std::optional<std::string> Get(int64_t player);

 private:
  ConnectionPool& pool;
};
