/*
 * Takes a reported score through one transaction: claim the report id, judge whether the score is
 * possible, keep it where it is a new best, record the answer, commit. Only then does the
 * in-memory rank index learn of it, so it never shows a score that was rolled back. The time is
 * read once, so the claim, the check, the periods and the stored time agree even when a report
 * arrives at midnight.
 */
#include "server/score_reports.h"

#include "server/api_json.h"
#include "server/secrets.h"
#include "server/server_log.h"

void ScoreReports::Prepare(pqxx::connection& connection) {
  // For a player with no all-time row this gives 0 and the time the account was created, so the
  // first report is measured from joining.
  connection.prepare("best_all_time_or_joined",
                     "SELECT coalesce((SELECT score FROM board_scores WHERE board = $1 AND span = 2 AND period = 0 AND player_id = $2), 0), "
                     "coalesce((SELECT achieved_us FROM board_scores WHERE board = $1 AND span = 2 AND period = 0 AND player_id = $2), "
                     "(SELECT created_us FROM players WHERE id = $2))");
  // One row per span; a span's row changes only when the score beats it.
  connection.prepare("keep_score",
                     "INSERT INTO board_scores AS held (board, span, period, player_id, score, achieved_us, seq) VALUES "
                     "($1, 0, $3, $2, $6, $7, nextval('board_scores_seq')), "
                     "($1, 1, $4, $2, $6, $7, nextval('board_scores_seq')), "
                     "($1, 2, $5, $2, $6, $7, nextval('board_scores_seq')) "
                     "ON CONFLICT (board, span, period, player_id) DO UPDATE "
                     "SET score = EXCLUDED.score, achieved_us = EXCLUDED.achieved_us, seq = EXCLUDED.seq "
                     "WHERE held.score < EXCLUDED.score RETURNING span");
}

RecordedAnswer ScoreReports::Report(int64_t player, int board, const std::string& reportId, int64_t score) {
  const int64_t now = clock.NowMicros();
  // The digest covers board and score, so reusing a report id with either one changed is refused
  // by Claim.
  const std::string digest = Secrets::Sha256Hex("score " + std::to_string(board) + " " + std::to_string(score));
  bool kept[kSpanCount] = {};
  const RecordedAnswer answer = pool.With([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    // A retry ends here with `kept` still all false, so the index is left alone as well.
    if (auto earlier = ReportLedger::Claim(work, player, reportId, digest, now)) return *earlier;
    RecordedAnswer result;
    if (const std::string why = Implausibility(work, player, board, score, now); !why.empty()) {
      ServerLog::Line("refused: player " + std::to_string(player) + " " + why);
      result = {409, ApiJson::Error("implausible", why)};
    } else {
      result = Keep(work, player, board, score, now, kept);
    }
    // Refusals are recorded and committed too: a retry of an implausible report gets the same 409
    // even if more time has passed.
    ReportLedger::Record(work, player, reportId, result);
    work.commit();
    return result;
  });
  for (int span = 0; span < kSpanCount; ++span)
    if (kept[span]) index.Apply(board, static_cast<Span>(span), RankIndex::PeriodOf(static_cast<Span>(span), now), player, score, now);
  return answer;
}

// Returns the reason for a refusal, or an empty text when the score is possible. `board` indexes
// the catalog unchecked, so it must already be a valid board number.
std::string ScoreReports::Implausibility(pqxx::work& work, int64_t player, int board, int64_t score, int64_t now) const {
  const BoardInfo& info = catalog.Boards()[static_cast<size_t>(board)];
  if (info.kind == BoardKind::HighScore) {
    if (score <= catalog.HighestLevelScore()) return "";
    return "score " + std::to_string(score) + " on " + info.id + " is above what any level gives (" +
           std::to_string(catalog.HighestLevelScore()) + ")";
  }
  const pqxx::row last = work.exec_prepared1("best_all_time_or_joined", board, player);
  const int64_t lastKills = last[0].as<int64_t>();
  // Time runs from when the held total was achieved, not from the last report: 90,000,000
  // microseconds give 90 seconds' worth of kills on top of that total. Reaching the limit exactly
  // is allowed.
  const double seconds = static_cast<double>(now - last[1].as<int64_t>()) / 1e6;
  const int64_t most = lastKills + catalog.MostKillsIn(seconds);
  if (score <= most) return "";
  return "kills " + std::to_string(score) + " on " + info.id + " grew faster than the game can kill (at most " +
         std::to_string(most) + " by now)";
}

RecordedAnswer ScoreReports::Keep(pqxx::work& work, int64_t player, int board, int64_t score, int64_t now,
                                  bool (&kept)[kSpanCount]) const {
  // Only spans inserted or improved come back. With bests of 300 today, 500 this week and 900
  // overall, a 600 returns spans 0 and 1, and the all-time row stays. The first report of a new
  // day always inserts today's row, however low the score.
  const pqxx::result changed = work.exec_prepared("keep_score", board, player, RankIndex::PeriodOf(Span::Today, now),
                                                  RankIndex::PeriodOf(Span::Week, now), 0, score, now);
  for (const auto& row : changed) kept[row[0].as<int>()] = true;
  nlohmann::json keptJson;
  for (int span = 0; span < kSpanCount; ++span) keptJson[ApiJson::SpanName(static_cast<Span>(span))] = kept[span];
  return {200, ApiJson::Dump({{"leaderboard", catalog.Boards()[static_cast<size_t>(board)].id},
                              {"score", score},
                              {"kept", keptJson}})};
}
