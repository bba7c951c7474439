#pragma once
// Anonymous device accounts and their sign-ins. A device gets an account id and a random secret
// once; signing in with them gives a session token "<session id>.<secret>" with an expiry. Only
// hashes are stored; a token is checked against its session's hash in constant time. Sessions
// seen are cached so a call costs no extra query.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include <pqxx/pqxx>

#include "server/connection_pool.h"
#include "server/secrets.h"
#include "server/service_clock.h"

struct NewAccount {
  int64_t id;
  std::string secret;
};

struct Session {
  std::string token;
  int64_t expiresMicros;
};

class Accounts {
 public:
  Accounts(ConnectionPool& pool, const ServiceClock& clock, SecretHashCost cost, int sessionHours);
  static void Prepare(pqxx::connection& connection);

  NewAccount Create();
  // Throws ApiError 401 for an unknown account or a wrong secret (the same answer for both).
  Session SignIn(int64_t account, const std::string& secret);
  // The player a bearer token belongs to; throws ApiError 401 when it is malformed, forged or
  // expired.
  int64_t PlayerOf(const std::string& token);

 private:
  struct CachedSession {
    int64_t player;
    std::string secretHash;
    int64_t expiresMicros;
  };
  CachedSession FindSession(const std::string& id);

  ConnectionPool& pool;
  const ServiceClock& clock;
  const SecretHashCost cost;
  const int64_t sessionMicros;
  // A hash any wrong account is checked against, so an unknown id costs as much as a known one.
  const std::string decoyHash;
  std::mutex cacheMutex;
  std::unordered_map<std::string, CachedSession> cache;
};
