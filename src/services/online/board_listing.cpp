/*
 * Reads a leaderboard answer into one flat list of rows. The top entries go in first; if the
 * player is not among them, the neighbours above, the player and the neighbours below follow,
 * without the rows that the top already holds. A row that lacks a whole-number rank or score makes
 * the entire answer no listing.
 */
#include "services/online/board_listing.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// A player without a name yet still shows as someone.
std::string NameOf(const Json& entry) {
  if (entry.contains("name") && entry["name"].is_string()) return entry["name"];
  if (entry.contains("account_id") && entry["account_id"].is_string()) return "Player " + entry["account_id"].get<std::string>();
  return "Player";
}

std::optional<BoardRow> RowOf(const Json& entry, const std::string& myId) {
  if (!entry.is_object() || !entry.contains("rank") || !entry["rank"].is_number_integer() || !entry.contains("score") ||
      !entry["score"].is_number_integer())
    return std::nullopt;
  const bool me = entry.contains("account_id") && entry["account_id"].is_string() && entry["account_id"] == myId;
  return BoardRow{entry["rank"].get<int64_t>(), NameOf(entry), entry["score"].get<int64_t>(), me};
}

// Rows added before a bad entry stay in `rows`, so the caller must drop the list when this returns
// false.
bool Append(std::vector<BoardRow>& rows, const Json& list, const std::string& myId) {
  if (!list.is_array()) return false;
  for (const Json& entry : list) {
    auto row = RowOf(entry, myId);
    if (!row) return false;
    rows.push_back(*row);
  }
  return true;
}

}  // namespace

void BoardListing::Rename(const std::string& name) {
  for (BoardRow& row : rows_)
    if (row.me) row.name = name;
}

std::optional<BoardListing> BoardListing::FromJson(const std::string& text) {
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("entries")) return std::nullopt;
  const Json me = json.value("me", Json());
  // No usable account id leaves this empty, and then only the top is returned.
  const std::string myId = me.is_object() && me.contains("account_id") && me["account_id"].is_string() ? me["account_id"].get<std::string>() : "";
  BoardListing listing;
  if (!Append(listing.rows_, json["entries"], myId)) return std::nullopt;
  listing.total_ = json.value("total", int64_t{0});
  const bool meListed = std::any_of(listing.rows_.begin(), listing.rows_.end(), [](const BoardRow& row) { return row.me; });
  if (myId.empty() || meListed) return listing;

  // Further down: the neighbours and the player, those not already among the top.
  std::vector<BoardRow> around;
  // The player's own rank and score are required only here, when no top row is theirs.
  auto mine = RowOf(me, myId);
  if (!mine || !Append(around, json.value("above", Json::array()), myId)) return std::nullopt;
  around.push_back(*mine);
  if (!Append(around, json.value("below", Json::array()), myId)) return std::nullopt;
  const int64_t lastTopRank = listing.rows_.empty() ? 0 : listing.rows_.back().rank;
  const std::size_t topCount = listing.rows_.size();
  // With top ranks 1 to 5 and the player 7th, a neighbour ranked 5 is skipped while 6 to 9 are
  // added. The player's row is kept whatever its rank, even tied with the last top row.
  for (const BoardRow& row : around)
    if (row.rank > lastTopRank || row.me) listing.rows_.push_back(row);
  // The row at topCount is the first one added. After a top of 5, rank 6 follows on without a gap;
  // rank 18 sets gapAfter_ to index 4.
  if (topCount > 0 && listing.rows_.size() > topCount && listing.rows_[topCount].rank > lastTopRank + 1)
    listing.gapAfter_ = topCount - 1;
  return listing;
}
