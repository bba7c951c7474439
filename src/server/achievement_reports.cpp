/*
 * Records progress reports and lists a player's achievements. Report runs the ledger claim, the
 * progress update and the recorded answer in one transaction, so they are committed together or
 * not at all. CountCompletions works out the completion shares and swaps them in under a mutex,
 * and List copies them under the same mutex. Achievements are stored by their position in the
 * catalog, so reordering the catalog would attach saved progress to other achievements.
 */
#include "server/achievement_reports.h"

#include <cstdio>

#include "server/api_json.h"
#include "server/secrets.h"
#include "server/server_log.h"

namespace {
constexpr double kComplete = 100;

nlohmann::json Moment(const pqxx::field& micros) {
  if (micros.is_null()) return nullptr;
  return ServiceClock::Iso(micros.as<int64_t>());
}

// 17 significant digits tell any two different doubles apart, so the digest in Report changes
// whenever the value does; 0.1 becomes 0.10000000000000001.
std::string ProgressText(double progress) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", progress);
  return text;
}
}  // namespace

void AchievementReports::Prepare(pqxx::connection& connection) {
  // With 60 held, a report of 40 leaves 60. The first completion time stays, because coalesce
  // prefers the held one. The 100 in the SQL has to match kComplete.
  connection.prepare("keep_progress",
                     "INSERT INTO achievement_progress AS held (player_id, achievement, progress, completed_us) "
                     "VALUES ($1, $2, $3::float8, CASE WHEN $3::float8 >= 100 THEN $4::bigint END) "
                     "ON CONFLICT (player_id, achievement) DO UPDATE "
                     "SET progress = greatest(held.progress, EXCLUDED.progress), "
                     "completed_us = coalesce(held.completed_us, EXCLUDED.completed_us) "
                     "RETURNING progress, completed_us");
  connection.prepare("player_progress",
                     "SELECT achievement, progress, completed_us FROM achievement_progress WHERE player_id = $1");
  connection.prepare("completions",
                     "SELECT achievement, count(*) FROM achievement_progress WHERE completed_us IS NOT NULL GROUP BY achievement");
  connection.prepare("player_count", "SELECT count(*) FROM players");
}

// achievement must already be a valid catalog index, as it is used here without a range check.
RecordedAnswer AchievementReports::Report(int64_t player, int achievement, const std::string& reportId, double progress) {
  const int64_t now = clock.NowMicros();
  const std::string& id = catalog.Achievements()[static_cast<size_t>(achievement)];
  const std::string digest = Secrets::Sha256Hex("progress " + std::to_string(achievement) + " " + ProgressText(progress));
  return pool.With([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    // Leaving without a commit rolls the transaction back, so a repeated report gets its earlier
    // answer and changes no progress.
    if (auto earlier = ReportLedger::Claim(work, player, reportId, digest, now)) return *earlier;
    RecordedAnswer result;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(progress >= 0 && progress <= kComplete)) {
      const std::string why = "progress " + ProgressText(progress) + " on " + id + " is outside 0..100";
      ServerLog::Line("refused: player " + std::to_string(player) + " " + why);
      result = {409, ApiJson::Error("implausible", why)};
    } else {
      // The row holds the values after the merge, so the answer can show more progress than was
      // reported.
      const pqxx::row held = work.exec_prepared1("keep_progress", player, achievement, progress, now);
      result = {200, ApiJson::Dump({{"achievement", id},
                                    {"progress", held[0].as<double>()},
                                    {"completed", !held[1].is_null()},
                                    {"completed_at", Moment(held[1])}})};
    }
    // Refusals are recorded and committed as well, not just accepted reports.
    ReportLedger::Record(work, player, reportId, result);
    work.commit();
    return result;
  });
}

std::string AchievementReports::List(int64_t player) {
  const pqxx::result rows = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("player_progress", player);
  });
  std::vector<double> shares;
  {
    std::lock_guard lock(sharesMutex);
    shares = completedShare;
  }
  // Before the first count the copy is empty; resizing fills it with zeros so that shares[i]
  // exists for each achievement.
  shares.resize(catalog.Achievements().size());
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < catalog.Achievements().size(); ++i)
    list.push_back({{"achievement", catalog.Achievements()[i]},
                    {"progress", 0.0},
                    {"completed", false},
                    {"completed_at", nullptr},
                    {"completed_share", shares[i]}});
  // Rows exist only for achievements the player has reported on; the others keep the zero entry
  // made above.
  for (const auto& row : rows) {
    nlohmann::json& entry = list[row[0].as<size_t>()];
    entry["progress"] = row[1].as<double>();
    entry["completed"] = !row[2].is_null();
    entry["completed_at"] = Moment(row[2]);
  }
  return ApiJson::Dump({{"achievements", list}});
}

// Replaces the shares as a whole: 5 completions among 20 players give 0.25. Achievements nobody
// completed have no row and stay 0, and with no players the division is skipped.
void AchievementReports::CountCompletions() {
  const auto [completions, players] = pool.With([](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return std::make_pair(read.exec_prepared("completions"), read.exec_prepared1("player_count")[0].as<double>());
  });
  std::vector<double> shares(catalog.Achievements().size(), 0.0);
  for (const auto& row : completions)
    if (players > 0) shares[row[0].as<size_t>()] = row[1].as<double>() / players;
  // Locked only for the swap, so List does not wait for the queries.
  std::lock_guard lock(sharesMutex);
  completedShare = std::move(shares);
}
