/*
 * Talks to the game server over HTTP with JSON bodies, in routines that wait across frames and
 * share one OnlineSession. Signing in loads or makes the device account, trades its keys for a
 * token, answers the waiting callbacks, then starts the sender and the name check. The sender
 * works through the stored reports one at a time and drops each only on a final answer. Page reads
 * wait for a busy sender first, so a fresh score is on the board they fetch. A 401 in the sender
 * or a page read clears the sign-in.
 */
#include "services/online/services_link.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/objects/log.h"
#include "platform/outside/net.h"
#include "services/online/player_names.h"

namespace {

using Json = nlohmann::json;
using platform::WebRequest;

std::string ReportUrl(const std::string& server, const PendingReport& report) {
  if (report.kind == PendingReport::Kind::Score)
    return server + "/v1/leaderboards/" + ServicesLink::PathSegment(report.target) + "/scores";
  return server + "/v1/achievements/" + ServicesLink::PathSegment(report.target) + "/progress";
}

std::string ReportBody(const PendingReport& report) {
  if (report.kind == PendingReport::Kind::Score)
    return Json{{"report_id", report.reportId}, {"score", static_cast<int64_t>(report.value)}}.dump();
  return Json{{"report_id", report.reportId}, {"progress", report.value}}.dump();
}

// The server's final word on a report: taken, or refused for good (sending it again would be
// refused again). Anything else is tried again later.
bool IsAnswer(long status) {
  // 401 is left out because it speaks of the session and not the report: SendRoutine signs out on
  // it and keeps the report.
  return (status >= 200 && status < 300) || status == 400 || status == 404 || status == 409 || status == 413;
}

// Parsing with exceptions off yields a discarded value for a bad body. That and JSON which is not
// an object both become an empty object, so callers can look up keys without a check of their own.
Json JsonOf(WebRequest& request) {
  Json json = Json::parse(request.text(), nullptr, false);
  return json.is_object() ? json : Json::object();
}

std::optional<DeviceAccountKeys> KeysFrom(WebRequest& made) {
  const Json json = JsonOf(made);
  if (made.httpStatus() != 201 || !json.contains("account_id") || !json["account_id"].is_string() ||
      !json.contains("secret") || !json["secret"].is_string())
    return std::nullopt;
  return DeviceAccountKeys{json["account_id"], json["secret"]};
}

// An empty string means no session; SignInRoutine takes it as the failure.
std::string TokenFrom(WebRequest& session) {
  const Json json = JsonOf(session);
  if (session.httpStatus() != 201 || !json.contains("token") || !json["token"].is_string()) return {};
  return json["token"];
}

// Why a call failed, for the log: the transport's reason, or the server's error code.
std::string Failure(WebRequest& request) {
  const Json json = JsonOf(request);
  if (json.contains("error") && json["error"].is_object() && json["error"].contains("code") &&
      json["error"]["code"].is_string())
    return request.error() + " (" + json["error"]["code"].get<std::string>() + ")";
  return request.error();
}

// A page waits no longer than this for its rows (or a name) before it says it is offline.
platform::WebLimits PageCallLimits() {
  platform::WebLimits limits;
  limits.connectTimeout = std::chrono::milliseconds(4000);
  limits.stallTimeout = std::chrono::milliseconds(4000);
  limits.totalTimeout = std::chrono::milliseconds(8000);
  return limits;
}

constexpr int kNameAttempts = 4;

// Built anew for each request from the token as it is then, so a retry after another sign-in
// carries the new one.
std::vector<std::string> Bearer(const OnlineSession& session) { return {"Authorization: Bearer " + session.token}; }

std::unique_ptr<WebRequest> PutName(const OnlineSession& session, const std::string& name) {
  return WebRequest::Send("PUT", session.server + "/v1/me/name", Json{{"name", name}}.dump(), Bearer(session),
                          PageCallLimits());
}

}  // namespace

// Escapes byte by byte, so an id cannot add a slash or a query to the path: "top score/1" becomes
// "top%20score%2F1", and a two-byte UTF-8 letter becomes two escapes.
std::string ServicesLink::PathSegment(const std::string& text) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped += static_cast<char>(c);
      continue;
    }
    // Room for the percent sign, two hex digits and the closing null.
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += hex;
  }
  return escaped;
}

// A call during a running sign-in starts nothing; callbacks added to waitingForSignIn meanwhile
// are answered by the one under way.
void ServicesLink::SignIn() {
  if (!signingIn_) StartRoutine(SignInRoutine());
}

// One sender at a time, or two loops would post the same front report.
void ServicesLink::SendPending() {
  if (!sending_ && session_->signedIn) StartRoutine(SendRoutine());
}

platform::Routine ServicesLink::SignInRoutine() {
  signingIn_ = true;
  OnlineSession& session = *session_;
  std::optional<DeviceAccountKeys> keys = session.account.Load(session.server);
  if (!keys) {
    auto made = WebRequest::Send("POST", session.server + "/v1/accounts", "", {});
    co_await platform::WaitUntilDone{made.get()};
    keys = KeysFrom(*made);
    if (!keys) platform::Log::Info("game services: cannot make a device account: " + Failure(*made));
    // Keys that cannot be saved end the sign-in as failed, so no session is opened for an account
    // this device could not find again.
    if (!keys || !session.account.Save(session.server, *keys)) {
      FinishSignIn(false);
      co_return;
    }
  }
  const Json credentials = {{"account_id", keys->accountId}, {"secret", keys->secret}};
  auto signIn = WebRequest::Send("POST", session.server + "/v1/sessions", credentials.dump(), {});
  co_await platform::WaitUntilDone{signIn.get()};
  // Stored before FinishSignIn, which starts the sender that puts the token in its requests.
  session.token = TokenFrom(*signIn);
  if (session.token.empty())
    platform::Log::Info("game services: sign-in failed: " + Failure(*signIn));
  else
    platform::Log::Info("game services: signed in as player " + keys->accountId);
  FinishSignIn(!session.token.empty());
  if (session.signedIn) StartRoutine(NameRoutine());
}

// Takes over the name the server has, or claims a made one when the name there is not a string, as
// for a new account.
platform::Routine ServicesLink::NameRoutine() {
  OnlineSession& session = *session_;
  auto me = WebRequest::Send("GET", session.server + "/v1/me", "", Bearer(session));
  co_await platform::WaitUntilDone{me.get()};
  const Json json = JsonOf(*me);
  if (me->httpStatus() != 200 || !json.contains("name")) co_return;
  if (json["name"].is_string()) {
    session.name.name = json["name"];
    co_return;
  }
  // Another player may have the name already: a few more numbers.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = PlayerNames::Made(session.random);
    auto set = PutName(session, name);
    co_await platform::WaitUntilDone{set.get()};
    if (set->httpStatus() == 200) {
      session.name.name = name;
      platform::Log::Info("game services: named " + name);
      co_return;
    }
    // Only a taken name (409) is worth another draw. After other failures the player stays unnamed
    // until a later sign-in runs this again.
    if (set->httpStatus() != 409) co_return;
  }
}

void ServicesLink::SetName(std::string name, NameAnswer answer) {
  StartRoutine(SetNameRoutine(std::move(name), std::move(answer)));
}

// Calls `answer` once on each path, with an empty string for success and a line for the player
// otherwise. The shown name changes only after the server has taken the new one.
platform::Routine ServicesLink::SetNameRoutine(std::string name, NameAnswer answer) {
  OnlineSession& session = *session_;
  if (!session.signedIn) {
    answer("Offline: the name can be changed once signed in");
    co_return;
  }
  auto set = PutName(session, name);
  co_await platform::WaitUntilDone{set.get()};
  const Json json = JsonOf(*set);
  const long status = set->httpStatus();
  if (status == 200) {
    session.name.name = name;
    platform::Log::Info("game services: named " + name);
    answer("");
  } else if (status == 409) {
    answer("Another player has that name");
  } else if (status == 400 && json.contains("error") && json["error"].contains("message") &&
             json["error"]["message"].is_string()) {
    answer(json["error"]["message"].get<std::string>());
  } else {
    answer("The server cannot be reached: try again later");
  }
}

void ServicesLink::Fetch(std::string path, Answer answer) { StartRoutine(FetchRoutine(std::move(path), std::move(answer))); }

platform::Routine ServicesLink::FetchRoutine(std::string path, Answer answer) {
  OnlineSession& session = *session_;
  // The scores a press of the board has just reported belong on the board it shows: their sends
  // end within the requests' own time limits. A sender waiting to try again is not waited for.
  while (sending_ && !waitingToRetry_) co_await platform::NextFrame{};
  // Checked after the wait, because the sender may have met a 401 and signed out in the meantime.
  if (!session.signedIn) {
    answer(std::nullopt);
    co_return;
  }
  auto request = WebRequest::Send("GET", session.server + path, "", Bearer(session), PageCallLimits());
  co_await platform::WaitUntilDone{request.get()};
  // The flag and the token go together, so no later call sends the expired token. Signing in again
  // is left to the next request for it.
  if (request->httpStatus() == 401) {
    session.signedIn = false;
    session.token.clear();
  }
  if (request->error().empty()) {
    answer(request->text());
  } else {
    platform::Log::Info("game services: cannot read " + path + ": " + Failure(*request));
    answer(std::nullopt);
  }
}

// Callbacks may ask for another sign-in, so signingIn_ is cleared first and the list is moved out
// before the loop; adding to it while it is walked would break the iteration. SendPending checks
// signedIn itself and does nothing after a failure.
void ServicesLink::FinishSignIn(bool success) {
  signingIn_ = false;
  session_->signedIn = success;
  std::vector<platform::GameServicesDone> waiting = std::move(session_->waitingForSignIn);
  session_->waitingForSignIn.clear();
  for (platform::GameServicesDone& done : waiting) done(success);
  SendPending();
}

platform::Routine ServicesLink::SendRoutine() {
  sending_ = true;
  OnlineSession& session = *session_;
  float retry = kFirstRetrySeconds;
  while (session.signedIn && !session.store->Pending().empty()) {
    // A copy, since the stored list can change while the request is under way. For the same reason
    // the report is removed by its id and not as the front one.
    const PendingReport report = session.store->Pending().front();
    auto request = WebRequest::Send("POST", ReportUrl(session.server, report), ReportBody(report), Bearer(session));
    co_await platform::WaitUntilDone{request.get()};
    const long status = request->httpStatus();
    if (IsAnswer(status)) {
      if (status >= 400) platform::Log::Info("game services: the server refused \"" + report.target + "\": " + Failure(*request));
      session.store->RemovePending(report.reportId);
      retry = kFirstRetrySeconds;
    } else if (status == 401) {
      // The session ran out: signed out until the next sign-in, which sends the rest.
      session.signedIn = false;
      session.token.clear();
    } else {
      // Lets FetchRoutine go ahead during the pause; otherwise a page would wait as long as the
      // server stays out of reach.
      waitingToRetry_ = true;
      co_await platform::WaitRealSeconds{retry};
      waitingToRetry_ = false;
      // The pause doubles with each failure in a row, up to the limit: 1, 2, 4 times the first. A
      // final answer sets it back.
      retry = std::min(retry * 2, kLongestRetrySeconds);
    }
  }
  // The loop also ends on a sign-out with reports left, so the list is looked at again before
  // saying so.
  if (session.store->Pending().empty()) platform::Log::Info("game services: every report sent");
  sending_ = false;
}
