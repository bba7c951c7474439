/*
 * Creates accounts, trades an account's secret for a session token, and turns a token back into
 * its player. Account secrets go through the slow hash and session secrets through SHA-256, and
 * the plain text of either leaves only in the return value. Token checks go through an in-memory
 * cache under a mutex, with the sessions table behind it. Prepare has to run on a connection
 * before the other methods use it, because prepared statements belong to one connection.
 */
#include "server/accounts.h"

#include <algorithm>

#include "server/api_error.h"

namespace {
constexpr size_t kSecretBytes = 32;
constexpr size_t kSessionIdBytes = 16;
constexpr size_t kCachedSessionsAtMost = 500'000;

// Accepts lower case only, so a token whose hex was changed to upper case counts as malformed.
bool IsHex(const std::string& text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

[[noreturn]] void RefuseToken(const char* why) { throw ApiError(401, "unauthorized", why); }
}  // namespace

// The hours are widened to 64 bits before multiplying, as one hour is already 3,600,000,000
// microseconds. decoyHash uses cost, so cost must stay declared before it in the class.
Accounts::Accounts(ConnectionPool& inPool, const ServiceClock& inClock, SecretHashCost inCost, int sessionHours)
    : pool(inPool),
      clock(inClock),
      cost(inCost),
      sessionMicros(int64_t{sessionHours} * 3'600'000'000),
      decoyHash(Secrets::SlowHash(Secrets::RandomHex(kSecretBytes), cost)) {}

void Accounts::Prepare(pqxx::connection& connection) {
  connection.prepare("create_player", "INSERT INTO players (secret_hash, created_us) VALUES ($1, $2) RETURNING id");
  connection.prepare("player_secret", "SELECT secret_hash FROM players WHERE id = $1");
  connection.prepare("create_session",
                     "INSERT INTO sessions (id, player_id, secret_hash, expires_us) VALUES ($1, $2, $3, $4)");
  connection.prepare("find_session", "SELECT player_id, secret_hash, expires_us FROM sessions WHERE id = $1");
}

NewAccount Accounts::Create() {
  std::string secret = Secrets::RandomHex(kSecretBytes);
  // Hashed before a connection is borrowed, so the slow work does not hold one from the pool.
  const std::string hash = Secrets::SlowHash(secret, cost);
  const int64_t id = pool.With([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    const int64_t created = work.exec_prepared1("create_player", hash, clock.NowMicros())[0].as<int64_t>();
    work.commit();
    return created;
  });
  return {id, std::move(secret)};
}

Session Accounts::SignIn(int64_t account, const std::string& secret) {
  const pqxx::result found = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("player_secret", account);
  });
  const std::string hash = found.empty() ? decoyHash : found[0][0].as<std::string>();
  // The hash check must come first: with found.empty() in front, || would skip the slow hash for
  // unknown accounts and they would be answered sooner.
  if (!Secrets::SlowHashMatches(hash, secret) || found.empty())
    throw ApiError(401, "unauthorized", "unknown account or wrong secret");

  const std::string sessionId = Secrets::RandomHex(kSessionIdBytes);
  const std::string sessionSecret = Secrets::RandomHex(kSecretBytes);
  const int64_t expires = clock.NowMicros() + sessionMicros;
  pool.With([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    // A fast hash here keeps PlayerOf cheap, since it hashes the secret again for each well-formed
    // token with a known session.
    work.exec_prepared("create_session", sessionId, account, Secrets::Sha256Hex(sessionSecret), expires);
    work.commit();
  });
  return {sessionId + "." + sessionSecret, expires};
}

int64_t Accounts::PlayerOf(const std::string& token) {
  const size_t dot = token.find('.');
  if (dot == std::string::npos) RefuseToken("malformed token");
  const std::string id = token.substr(0, dot);
  const std::string secret = token.substr(dot + 1);
  // Two hex digits per byte: 32 characters before the dot and 64 after it. A second dot ends up in
  // the secret and fails here.
  if (!IsHex(id, kSessionIdBytes * 2) || !IsHex(secret, kSecretBytes * 2)) RefuseToken("malformed token");
  const CachedSession session = FindSession(id);
  if (!Secrets::EqualInConstantTime(session.secretHash, Secrets::Sha256Hex(secret))) RefuseToken("invalid token");
  // Checked after the secret, so "token_expired" is told only to a caller who holds the right one.
  // Cached sessions pass through here too, so caching does not lengthen a session.
  if (clock.NowMicros() >= session.expiresMicros) throw ApiError(401, "token_expired", "the token has expired; sign in again");
  return session.player;
}

// Returns a copy, because another thread may clear the cache once the lock is released. The lock
// is not held during the query, so two threads can miss on the same id and both read it; emplace
// then keeps the first entry. Unknown ids throw before they reach the cache.
Accounts::CachedSession Accounts::FindSession(const std::string& id) {
  {
    std::lock_guard lock(cacheMutex);
    if (const auto cached = cache.find(id); cached != cache.end()) return cached->second;
  }
  const pqxx::result found = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("find_session", id);
  });
  if (found.empty()) RefuseToken("invalid token");
  CachedSession session{found[0][0].as<int64_t>(), found[0][1].as<std::string>(), found[0][2].as<int64_t>()};
  std::lock_guard lock(cacheMutex);
  // A full cache is dropped whole, which bounds memory at the cost of one query for each session
  // seen again.
  if (cache.size() >= kCachedSessionsAtMost) cache.clear();
  cache.emplace(id, session);
  return session;
}
