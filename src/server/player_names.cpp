/*
 * Stores a player's display name beside a key derived from it, and leaves uniqueness to the
 * database instead of looking first, so two players racing for one name cannot both get it.
 */
#include "server/player_names.h"

#include "server/api_error.h"
#include "server/display_name.h"

void PlayerNames::Prepare(pqxx::connection& connection) {
  connection.prepare("set_name", "UPDATE players SET name = $2, name_key = $3 WHERE id = $1");
  connection.prepare("get_name", "SELECT name FROM players WHERE id = $1");
}

void PlayerNames::Set(int64_t player, const std::string& name) {
  const std::string key = DisplayName::KeyOf(name);
  pool.With([&](pqxx::connection& connection) {
    try {
      pqxx::work work(connection);
      // Name and key change in one statement, so they cannot drift apart.
      work.exec_prepared("set_name", player, name, key);
      work.commit();
    } catch (const pqxx::unique_violation&) {
      throw ApiError(409, "name_taken", "another player has this name");
    }
  });
}

std::optional<std::string> PlayerNames::Get(int64_t player) {
  const pqxx::result found = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("get_name", player);
  });
  // A player without a row and a player who has not set a name look the same to the caller.
  if (found.empty() || found[0][0].is_null()) return std::nullopt;
  return found[0][0].as<std::string>();
}
