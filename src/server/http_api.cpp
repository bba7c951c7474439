#include "server/http_api.h"

#include "server/api_error.h"
#include "server/api_json.h"
#include "server/request_body.h"
#include "server/server_log.h"

namespace {
// The largest body any call needs is a sign-in: two short fields.
constexpr size_t kLargestBody = 1024;
constexpr size_t kLongestSecret = 128;
constexpr size_t kLongestName = 80;  // bytes; the character count is the name's own rule
constexpr int64_t kLargestScore = int64_t{1} << 53;

int64_t QueryNumber(const httplib::Request& request, const char* name, int64_t fallback, int64_t lowest, int64_t highest) {
  if (!request.has_param(name)) return fallback;
  const std::string text = request.get_param_value(name);
  size_t used = 0;
  int64_t value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (text.empty() || used != text.size() || value < lowest || value > highest)
    throw ApiError(400, "invalid_request", std::string(name) + " must be a whole number from " + std::to_string(lowest) +
                                               " to " + std::to_string(highest));
  return value;
}

Span SpanNamed(const std::string& name) {
  for (const Span span : {Span::Today, Span::Week, Span::AllTime})
    if (name == ApiJson::SpanName(span)) return span;
  throw ApiError(404, "not_found", "no such span; use today, week or all_time");
}

void Answer(httplib::Response& response, const RecordedAnswer& answer) {
  response.status = answer.status;
  response.set_content(answer.body, "application/json");
}
}  // namespace

HttpApi::HttpApi(httplib::Server& inServer, ApiParts inParts)
    : server(inServer),
      parts(inParts),
      accountLimit(parts.settings.accountRate.perSecond, parts.settings.accountRate.burst),
      addressLimit(parts.settings.addressRate.perSecond, parts.settings.addressRate.burst),
      signupLimit(parts.settings.signupRate.perSecond, parts.settings.signupRate.burst) {
  server.set_payload_max_length(kLargestBody);
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    // What the HTTP library refuses before any route runs.
    const bool tooLarge = response.status == 413;
    const bool unknown = response.status == 404;
    response.set_content(ApiJson::Error(tooLarge ? "too_large" : unknown ? "not_found" : "bad_request",
                                        tooLarge  ? "the body is too large"
                                        : unknown ? "no such call"
                                                  : "the request could not be read (a POST or PUT needs a Content-Length)"),
                         "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  using Self = HttpApi;
  auto bind = [this](void (Self::*call)(const httplib::Request&, httplib::Response&, const Caller&)) {
    return [this, call](const httplib::Request& q, httplib::Response& r, const Caller& c) { (this->*call)(q, r, c); };
  };
  Route("POST", "/v1/accounts", Access::Anyone, bind(&Self::CreateAccount));
  Route("POST", "/v1/sessions", Access::Anyone, bind(&Self::SignIn));
  Route("GET", "/v1/me", Access::Player, bind(&Self::Me));
  Route("PUT", "/v1/me/name", Access::Player, bind(&Self::SetName));
  Route("POST", R"(/v1/leaderboards/([^/]+)/scores)", Access::Player, bind(&Self::ReportScore));
  Route("GET", R"(/v1/leaderboards/([^/]+)/([^/]+))", Access::Player, bind(&Self::ListBoard));
  Route("POST", R"(/v1/achievements/([^/]+)/progress)", Access::Player, bind(&Self::ReportProgress));
  Route("GET", "/v1/achievements", Access::Player, bind(&Self::ListAchievements));
  Route("GET", "/v1/feed", Access::Anyone, bind(&Self::Feed));
  Route("GET", R"(/v1/feed/pictures/([^/]+))", Access::Anyone, bind(&Self::FeedPicture));
  Route("GET", "/v1/health", Access::Anyone, bind(&Self::Health));
  if (parts.settings.testClock) Route("POST", "/v1/test/clock", Access::Anyone, bind(&Self::SetClock));
  // A browser asks before a cross-origin call with a token.
  server.Options(R"(/v1/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    AllowOrigin(request, response);
    response.status = 204;
  });
}

void HttpApi::Route(const char* method, const char* pattern, Access access, Call call) {
  auto handler = [this, access, call = std::move(call)](const httplib::Request& request, httplib::Response& response) {
    Serve(request, response, access, call);
  };
  const std::string verb = method;
  if (verb == "GET") server.Get(pattern, handler);
  else if (verb == "POST") server.Post(pattern, handler);
  else server.Put(pattern, handler);
}

void HttpApi::Serve(const httplib::Request& request, httplib::Response& response, Access access, const Call& call) {
  AllowOrigin(request, response);
  response.set_header("Cache-Control", "no-store");
  try {
    Caller caller;
    Admit(request, access, caller);
    call(request, response, caller);
  } catch (const ApiError& error) {
    if (error.retryAfterSeconds > 0) response.set_header("Retry-After", std::to_string(error.retryAfterSeconds));
    if (error.status >= 500) ServerLog::Line("unavailable: " + request.method + " " + ServerLog::Outside(request.path) + ": " + error.what());
    Json(response, error.status, ApiJson::Error(error.code, error.what()));
  } catch (const std::exception& error) {
    ServerLog::Line("failed: " + request.method + " " + ServerLog::Outside(request.path) + ": " + ServerLog::Outside(error.what()));
    Json(response, 500, ApiJson::Error("internal", "the server failed; the report was not kept"));
  }
}

void HttpApi::Admit(const httplib::Request& request, Access access, Caller& caller) {
  const int64_t now = parts.clock.NowMicros();
  caller.address = AddressOf(request);
  if (const int wait = addressLimit.SecondsToWait(caller.address, now); wait > 0)
    throw ApiError(429, "rate_limited", "too many calls from this address", wait);
  if (access == Access::Anyone) return;
  const std::string authorization = request.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (!authorization.starts_with(kBearer)) throw ApiError(401, "unauthorized", "a bearer token is needed");
  caller.player = parts.accounts.PlayerOf(authorization.substr(kBearer.size()));
  if (const int wait = accountLimit.SecondsToWait(std::to_string(caller.player), now); wait > 0)
    throw ApiError(429, "rate_limited", "too many calls from this account", wait);
}

std::string HttpApi::AddressOf(const httplib::Request& request) const {
  if (!parts.settings.trustedProxy.empty() && request.remote_addr == parts.settings.trustedProxy &&
      request.has_header("X-Real-IP"))
    return request.get_header_value("X-Real-IP");
  return request.remote_addr;
}

void HttpApi::AllowOrigin(const httplib::Request& request, httplib::Response& response) const {
  if (parts.settings.corsOrigin.empty() || request.get_header_value("Origin") != parts.settings.corsOrigin) return;
  response.set_header("Access-Control-Allow-Origin", parts.settings.corsOrigin);
  response.set_header("Vary", "Origin");
  response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
  response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.set_header("Access-Control-Max-Age", "600");
}

void HttpApi::Json(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, "application/json");
}

void HttpApi::CreateAccount(const httplib::Request&, httplib::Response& response, const Caller& caller) {
  if (const int wait = signupLimit.SecondsToWait(caller.address, parts.clock.NowMicros()); wait > 0)
    throw ApiError(429, "rate_limited", "too many new accounts from this address", wait);
  const NewAccount account = parts.accounts.Create();
  Json(response, 201, ApiJson::Dump({{"account_id", std::to_string(account.id)}, {"secret", account.secret}}));
}

void HttpApi::SignIn(const httplib::Request& request, httplib::Response& response, const Caller&) {
  const RequestBody body(request.body, {"account_id", "secret"});
  const std::string id = body.Text("account_id", 19);
  int64_t account = 0;
  try {
    size_t used = 0;
    account = std::stoll(id, &used);
    if (used != id.size() || account < 1) throw std::invalid_argument(id);
  } catch (const std::exception&) {
    throw ApiError(400, "invalid_request", "account_id must be the id the account was created with");
  }
  const Session session = parts.accounts.SignIn(account, body.Text("secret", kLongestSecret));
  Json(response, 201, ApiJson::Dump({{"token", session.token}, {"expires_at", ServiceClock::Iso(session.expiresMicros)}}));
}

void HttpApi::Me(const httplib::Request&, httplib::Response& response, const Caller& caller) {
  const auto name = parts.names.Get(caller.player);
  Json(response, 200, ApiJson::Dump({{"account_id", std::to_string(caller.player)},
                                     {"name", name ? nlohmann::json(*name) : nlohmann::json(nullptr)}}));
}

void HttpApi::SetName(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
  const RequestBody body(request.body, {"name"});
  const std::string name = body.Text("name", kLongestName);
  parts.names.Set(caller.player, name);
  Json(response, 200, ApiJson::Dump({{"account_id", std::to_string(caller.player)}, {"name", name}}));
}

void HttpApi::ReportScore(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
  const auto board = parts.catalog.BoardIndex(request.matches[1]);
  if (!board) throw ApiError(404, "not_found", "no such leaderboard");
  const RequestBody body(request.body, {"report_id", "score"});
  const std::string reportId = body.ReportId();
  Answer(response, parts.scores.Report(caller.player, *board, reportId, body.Integer("score", 0, kLargestScore)));
}

void HttpApi::ListBoard(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
  const auto board = parts.catalog.BoardIndex(request.matches[1]);
  if (!board) throw ApiError(404, "not_found", "no such leaderboard");
  ListingRequest listing{*board, SpanNamed(request.matches[2]), 0, 0, 0};
  listing.limit = static_cast<size_t>(QueryNumber(request, "limit", 10, 1, 100));
  listing.offset = static_cast<size_t>(QueryNumber(request, "offset", 0, 0, 10'000'000));
  listing.around = static_cast<size_t>(QueryNumber(request, "around", 5, 0, 25));
  Json(response, 200, parts.listing.List(caller.player, listing));
}

void HttpApi::ReportProgress(const httplib::Request& request, httplib::Response& response, const Caller& caller) {
  const auto achievement = parts.catalog.AchievementIndex(request.matches[1]);
  if (!achievement) throw ApiError(404, "not_found", "no such achievement");
  const RequestBody body(request.body, {"report_id", "progress"});
  const std::string reportId = body.ReportId();
  Answer(response, parts.achievements.Report(caller.player, *achievement, reportId, body.Number("progress")));
}

void HttpApi::ListAchievements(const httplib::Request&, httplib::Response& response, const Caller& caller) {
  Json(response, 200, parts.achievements.List(caller.player));
}

void HttpApi::Feed(const httplib::Request& request, httplib::Response& response, const Caller&) {
  if (request.get_param_value("output") != "tsv") throw ApiError(400, "invalid_request", "the feed is read with output=tsv");
  response.set_content(parts.feed.Line(), "text/tab-separated-values; charset=utf-8");
}

void HttpApi::FeedPicture(const httplib::Request& request, httplib::Response& response, const Caller&) {
  const Picture picture = parts.feed.Load(request.matches[1]);
  response.set_content(picture.bytes, picture.contentType.c_str());
}

void HttpApi::Health(const httplib::Request&, httplib::Response& response, const Caller&) {
  parts.pool.With([](pqxx::connection& connection) {
    pqxx::nontransaction ping(connection);
    ping.exec_prepared("ping");
  });
  Json(response, 200, ApiJson::Dump({{"status", "ok"}}));
}

void HttpApi::SetClock(const httplib::Request& request, httplib::Response& response, const Caller&) {
  const RequestBody body(request.body, {"now"});
  try {
    parts.clock.Set(ServiceClock::ParseIso(body.Text("now", 20)));
  } catch (const std::invalid_argument& error) {
    throw ApiError(400, "invalid_request", error.what());
  }
  Json(response, 200, ApiJson::Dump({{"now", ServiceClock::Iso(parts.clock.NowMicros())}}));
}
