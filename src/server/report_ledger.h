#pragma once
// The answers given to reports, by the client's report id, inside the report's own transaction:
// a report id is claimed first (a second sender of the same id waits for the first to commit),
// and its answer is recorded before the commit. A retry gets the recorded answer; the same id
// with a different request is refused.
#include <cstdint>
#include <optional>
#include <string>

#include <pqxx/pqxx>

struct RecordedAnswer {
  int status;
  std::string body;
};

class ReportLedger {
 public:
  static void Prepare(pqxx::connection& connection);
  // Nothing when the id is new (it is claimed now); the earlier answer when it was seen.
  static std::optional<RecordedAnswer> Claim(pqxx::work& work, int64_t player, const std::string& reportId,
                                             const std::string& requestDigest, int64_t nowMicros);
  static void Record(pqxx::work& work, int64_t player, const std::string& reportId, const RecordedAnswer& answer);
};
