/*
 * Uses the primary insert of a report row as the test for a repeat, so checking and claiming are
 * one step. Claim and Record must run in the same transaction, with Record before the commit.
 */
#include "server/report_ledger.h"

#include "server/api_error.h"

void ReportLedger::Prepare(pqxx::connection& connection) {
  // The row starts with status 0 and an empty answer. Committing without Record would hand that to
  // each retry.
  connection.prepare("claim_report",
                     "INSERT INTO reports (player_id, report_id, request_digest, status, answer, received_us) "
                     "VALUES ($1, $2, $3, 0, '', $4) ON CONFLICT (player_id, report_id) DO NOTHING RETURNING 1");
  connection.prepare("recorded_report",
                     "SELECT request_digest, status, answer FROM reports WHERE player_id = $1 AND report_id = $2");
  connection.prepare("record_report", "UPDATE reports SET status = $3, answer = $4 WHERE player_id = $1 AND report_id = $2");
}

std::optional<RecordedAnswer> ReportLedger::Claim(pqxx::work& work, int64_t player, const std::string& reportId,
                                                  const std::string& requestDigest, int64_t nowMicros) {
  // A row comes back only if the insert happened. If another sender's transaction holds the id and
  // rolls back, this insert goes through and the id counts as new.
  if (!work.exec_prepared("claim_report", player, reportId, requestDigest, nowMicros).empty()) return std::nullopt;
  const pqxx::row earlier = work.exec_prepared1("recorded_report", player, reportId);
  if (earlier[0].as<std::string>() != requestDigest)
    throw ApiError(409, "report_id_reused", "this report id was already used for a different report");
  return RecordedAnswer{earlier[1].as<int>(), earlier[2].as<std::string>()};
}

void ReportLedger::Record(pqxx::work& work, int64_t player, const std::string& reportId, const RecordedAnswer& answer) {
  work.exec_prepared("record_report", player, reportId, answer.status, answer.body);
}
