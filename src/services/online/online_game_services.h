#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/objects/object.h"
#include "platform/outside/game_services.h"
#include "services/local/game_services_screen.h"
#include "services/online/name_editor.h"
#include "services/online/online_session.h"
#include "services/online/services_link.h"

// The game services of our own server (docs/services.md). Every score and achievement report
// is first written to the record on this device under an id of its own, signed in or not, and
// taken as accepted once written; the link sends it when signed in and removes it only when the
// server has answered it, so a report made offline, or before the game was killed, arrives
// after a later sign-in and never twice. A failed sign-in leaves the player signed out without
// a message; the next request tries again. The pages show the server's board and achievements,
// or the record on this device with a line that says so when it cannot be had.
class OnlineGameServices : public platform::GameServicesProvider {
 public:
  OnlineGameServices(std::string server, std::filesystem::path accountFile, std::unique_ptr<GameServicesStore> store);
  // With the record and the account beside the preferences' store (in memory without one).
  static std::unique_ptr<OnlineGameServices> ForThisDevice(const std::string& server);

  void Activate() override;
  void Authenticate(platform::GameServicesDone done) override;
  bool IsAuthenticated() const override;
  void ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) override;
  void ReportProgress(const std::string& achievementId, double progress, platform::GameServicesDone done) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

  const GameServicesStore& store() const { return *session_->store; }

 private:
  // Kept for sending unless a report of the same thing at least as good is waiting already.
  void Record(PendingReport report);
  ServicesLink& Link();
  // Asks for the board the page has chosen and shows it when it comes; offline at once when signed out.
  static void FetchBoard(const std::weak_ptr<OnlineSession>& session, platform::Handle<ServicesLink> link,
                         platform::Handle<GameServicesScreen> page);

  std::shared_ptr<OnlineSession> session_;
  platform::Handle<ServicesLink> link_;
  platform::Handle<NameEditor> editor_;
  platform::Handle<GameServicesScreen> leaderboards_;
  platform::Handle<GameServicesScreen> achievements_;
};
