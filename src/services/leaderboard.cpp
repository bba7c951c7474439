/*
 * Connects the stored scores and kill counters to a game-services provider. On start the live
 * service installs a provider if none is present and runs the sign-in routine, whose success
 * submits both scores. The same submission is repeated when a network peer connects and before the
 * leaderboard screen opens. Values are read from the preferences at the moment of reporting, so
 * nothing has to be queued or remembered here.
 */
#include "services/leaderboard.h"

#include <array>

#include "data/pref_keys.h"
#include "platform/outside/game_services.h"
#include "platform/outside/network.h"
#include "platform/storage/prefs.h"
#include "services/config_values.h"
#include "services/local/local_game_services.h"
#include "services/online/online_game_services.h"
#include "services/long_lived_service.h"

namespace {

constexpr float kLoginDelaySeconds = 0.5f;
constexpr double kComplete = 100;

// Ties an achievement to the preference that counts towards it and the lowest count that unlocks
// it. Several rows may share one counter.
struct AchievementRow {
  GPGSIds::Id id;
  const char* counter;
  int32_t threshold;
};

// In the order they are tested.
constexpr std::array<AchievementRow, 12> kAchievements = {{
    {Leaderboard::KillSmall100Virus, pref_keys::kSmallKill, 100},
    {Leaderboard::KillSmall1000Virus, pref_keys::kSmallKill, 1000},
    {Leaderboard::KillSmall5000Virus, pref_keys::kSmallKill, 5000},
    {Leaderboard::KillSmall10000Virus, pref_keys::kSmallKill, 10000},
    {Leaderboard::KillBig100Virus, pref_keys::kBigKill, 100},
    {Leaderboard::KillBig500Virus, pref_keys::kBigKill, 500},
    {Leaderboard::KillBig2000Virus, pref_keys::kBigKill, 2000},
    {Leaderboard::KillConsequently50Virus, pref_keys::kConsequentlyKill, 50},
    {Leaderboard::KillConsequently100Virus, pref_keys::kConsequentlyKill, 100},
    {Leaderboard::KillConsequently200Virus, pref_keys::kConsequentlyKill, 200},
    {Leaderboard::KillConsequently500Virus, pref_keys::kConsequentlyKill, 500},
    {Leaderboard::VirusDictator50000Virus, pref_keys::kHighKill, 50000},
}};

// Our own server when the configuration names one, else the game's own record on this device.
std::unique_ptr<platform::GameServicesProvider> ProviderForThisDevice() {
  // The choice is made once, when the provider is installed; a server address that changes
  // afterwards does not replace it.
  const std::string server = ConfigValues::Services();
  if (!server.empty()) return OnlineGameServices::ForThisDevice(server);
  return LocalGameServices::ForThisDevice();
}

// Report results are not acted on: a failed report goes again at the next chance anyway.
void Ignore(bool) {}

}  // namespace

void Leaderboard::OnCreate() { ClaimLongLivedInstance(*this, Instance); }

void Leaderboard::OnEnable() {
  if (IsTheService()) platform::Network::PeerConnected.Add(this, &Leaderboard::OnPeerConnected);
}

void Leaderboard::OnDisable() { platform::Network::PeerConnected.Remove(this, &Leaderboard::OnPeerConnected); }

void Leaderboard::OnStart() {
  // Keeps a second copy from installing a provider or starting another sign-in.
  if (!IsTheService()) return;
  // Builds without a game-services provider get the game's own.
  if (!platform::GameServices::HasProvider()) platform::GameServices::Install(ProviderForThisDevice());
  StartRoutine(GameCenterLogin());
}

platform::Routine Leaderboard::GameCenterLogin() {
  co_await platform::WaitSeconds{kLoginDelaySeconds};
  platform::GameServices::Activate();
  // The handle reads as gone if the service is destroyed before the answer arrives.
  platform::Handle<Leaderboard> self = this;
  platform::GameServices::Authenticate([self](bool success) {
    if (success && self) self->SubmitScore();
  });
}

void Leaderboard::SubmitScore() {
  // Sends the stored totals rather than what was gained since the last report, so each report is
  // complete by itself.
  platform::GameServices::ReportScore(platform::Prefs::GetInt(pref_keys::kHighScore), LeaderboardScore.Value(), Ignore);
  platform::GameServices::ReportScore(platform::Prefs::GetInt(pref_keys::kHighKill), LeaderboardKill.Value(), Ignore);
}

// Keeps no record of what was already reported. With 1200 small kills the 100 and 1000 rows are
// both sent on each call, and the 5000 row is not.
void Leaderboard::UnlockAchievements() {
  for (const AchievementRow& row : kAchievements)
    if (platform::Prefs::GetInt(row.counter) >= row.threshold) UnlockAchievement(row.id.Value());
}

void Leaderboard::UnlockAchievement(const std::string& id) { platform::GameServices::ReportProgress(id, kComplete, Ignore); }

void Leaderboard::ShowLeaderBoardsUI() {
  // The sign-in started here ends in SubmitScore and does not open the screen, so the player has
  // to ask for it again.
  if (!platform::GameServices::IsAuthenticated()) {
    StartRoutine(GameCenterLogin());
    return;
  }
  SubmitScore();
  platform::GameServices::ShowLeaderboardUI();
}

void Leaderboard::ShowAchievements() {
  if (platform::GameServices::IsAuthenticated()) {
    platform::GameServices::ShowAchievementsUI();
  } else {
    StartRoutine(GameCenterLogin());
  }
}

void Leaderboard::OnPeerConnected() { SubmitScore(); }
