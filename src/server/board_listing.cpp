#include "server/board_listing.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "server/api_json.h"

namespace {
struct Page {
  std::vector<RankedEntry> top;
  std::optional<RankedEntry> own;
  std::vector<RankedEntry> above;
  std::vector<RankedEntry> below;
  size_t total = 0;
};

std::string IdList(const Page& page) {
  std::string list = "{";
  auto add = [&](const RankedEntry& entry) { list += (list.size() > 1 ? "," : "") + std::to_string(entry.player); };
  std::for_each(page.top.begin(), page.top.end(), add);
  std::for_each(page.above.begin(), page.above.end(), add);
  std::for_each(page.below.begin(), page.below.end(), add);
  if (page.own) add(*page.own);
  return list + "}";
}
}  // namespace

void BoardListing::Prepare(pqxx::connection& connection) {
  connection.prepare("names_of", "SELECT id, name FROM players WHERE id = ANY($1::bigint[])");
}

std::string BoardListing::List(int64_t player, const ListingRequest& request) {
  const int64_t now = clock.NowMicros();
  const int32_t period = RankIndex::PeriodOf(request.span, now);
  Page page;
  index.Read(request.board, request.span, period, [&](const RankOrder& order) {
    page.total = order.Size();
    page.top = order.Entries(request.offset, request.limit);
    page.own = order.EntryOf(player);
    if (!page.own) return;
    const size_t position = *order.PositionOf(player);
    const size_t first = position - std::min(position, request.around);
    page.above = order.Entries(first, position - first);
    page.below = order.Entries(position + 1, request.around);
  });

  const pqxx::result names = pool.With([&](pqxx::connection& connection) {
    pqxx::read_transaction read(connection);
    return read.exec_prepared("names_of", IdList(page));
  });
  std::unordered_map<int64_t, std::string> nameOf;
  for (const auto& row : names)
    if (!row[1].is_null()) nameOf.emplace(row[0].as<int64_t>(), row[1].as<std::string>());
  auto json = [&](const RankedEntry& entry) {
    const auto name = nameOf.find(entry.player);
    return nlohmann::json{{"rank", entry.rank},
                          {"account_id", std::to_string(entry.player)},
                          {"name", name == nameOf.end() ? nlohmann::json(nullptr) : nlohmann::json(name->second)},
                          {"score", entry.score},
                          {"achieved_at", ServiceClock::Iso(entry.achievedMicros)}};
  };
  auto list = [&](const std::vector<RankedEntry>& entries) {
    nlohmann::json out = nlohmann::json::array();
    for (const RankedEntry& entry : entries) out.push_back(json(entry));
    return out;
  };
  const int64_t periodStart = request.span == Span::Today ? ServiceClock::DayStartMicros(period)
                              : request.span == Span::Week ? ServiceClock::WeekStartMicros(period)
                                                           : 0;
  return ApiJson::Dump({{"leaderboard", catalog.Boards()[static_cast<size_t>(request.board)].id},
                        {"span", ApiJson::SpanName(request.span)},
                        {"period_start", request.span == Span::AllTime ? nlohmann::json(nullptr) : nlohmann::json(ServiceClock::Iso(periodStart))},
                        {"total", page.total},
                        {"offset", request.offset},
                        {"entries", list(page.top)},
                        {"me", page.own ? json(*page.own) : nlohmann::json(nullptr)},
                        {"above", list(page.above)},
                        {"below", list(page.below)}});
}
