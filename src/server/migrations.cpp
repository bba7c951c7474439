/*
 * Brings a database up to the schema built into the program, using the connection itself as holder
 * of the lock: take the lock, read the recorded versions, run what is absent, release.
 */
#include "server/migrations.h"

#include <string>

namespace {
// Any fixed number, the same in every server of one database.
constexpr const char* kLockKey = "7081632";
}  // namespace

int Migrations::Apply(pqxx::connection& connection) {
  pqxx::nontransaction session(connection);
  session.exec(std::string("SELECT pg_advisory_lock(") + kLockKey + ")");
  session.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())");
  const pqxx::result applied = session.exec("SELECT version FROM schema_migrations");
  // The lock belongs to the database session, so it outlasts this commit. The commit is needed
  // because a connection allows one open transaction object at a time, and each step below opens
  // its own.
  session.commit();
  int count = 0;
  for (const Migration& migration : All()) {
    bool done = false;
    for (const auto& row : applied) done = done || row[0].as<int>() == migration.version;
    if (done) continue;
    // The SQL and its version row commit together: a failing step leaves neither, while the steps
    // before it stay applied.
    pqxx::work step(connection);
    step.exec(migration.sql);
    step.exec("INSERT INTO schema_migrations (version) VALUES (" + std::to_string(migration.version) + ")");
    step.commit();
    ++count;
  }
  pqxx::nontransaction unlock(connection);
  unlock.exec(std::string("SELECT pg_advisory_unlock(") + kLockKey + ")");
  return count;
}
