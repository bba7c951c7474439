#include "services/leaderboard.h"

#include <array>

#include "platform/game_services.h"
#include "platform/network.h"
#include "platform/prefs.h"
#include "services/local/local_game_services.h"
#include "services/long_lived_service.h"

namespace {

constexpr float kLoginDelaySeconds = 0.5f;
constexpr double kComplete = 100;
constexpr const char* kHighScoreKey = "HighScore";
constexpr const char* kHighKillKey = "HighKill";

struct AchievementRow {
  GPGSIds::Id id;
  const char* counter;
  int32_t threshold;
};

// In the order they are tested.
constexpr std::array<AchievementRow, 12> kAchievements = {{
    {Leaderboard::KillSmall100Virus, "SmallKill", 100},
    {Leaderboard::KillSmall1000Virus, "SmallKill", 1000},
    {Leaderboard::KillSmall5000Virus, "SmallKill", 5000},
    {Leaderboard::KillSmall10000Virus, "SmallKill", 10000},
    {Leaderboard::KillBig100Virus, "BigKill", 100},
    {Leaderboard::KillBig500Virus, "BigKill", 500},
    {Leaderboard::KillBig2000Virus, "BigKill", 2000},
    {Leaderboard::KillConsequently50Virus, "ConsequentlyKill", 50},
    {Leaderboard::KillConsequently100Virus, "ConsequentlyKill", 100},
    {Leaderboard::KillConsequently200Virus, "ConsequentlyKill", 200},
    {Leaderboard::KillConsequently500Virus, "ConsequentlyKill", 500},
    {Leaderboard::VirusDictator50000Virus, "HighKill", 50000},
}};

// Report results are not acted on: a failed report goes again at the next chance anyway.
void Ignore(bool) {}

}  // namespace

void Leaderboard::OnCreate() { ClaimLongLivedInstance(*this, Instance); }

void Leaderboard::OnEnable() {
  if (IsTheService()) platform::Network::PeerConnected.Add(this, &Leaderboard::OnPeerConnected);
}

void Leaderboard::OnDisable() { platform::Network::PeerConnected.Remove(this, &Leaderboard::OnPeerConnected); }

void Leaderboard::OnStart() {
  if (!IsTheService()) return;
  // Builds without a game-services provider get the game's own, kept on this device.
  if (!platform::GameServices::HasProvider()) platform::GameServices::Install(LocalGameServices::ForThisDevice());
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
  platform::GameServices::ReportScore(platform::Prefs::GetInt(kHighScoreKey), LeaderboardScore.Value(), Ignore);
  platform::GameServices::ReportScore(platform::Prefs::GetInt(kHighKillKey), LeaderboardKill.Value(), Ignore);
}

void Leaderboard::UnlockAchievements() {
  for (const AchievementRow& row : kAchievements)
    if (platform::Prefs::GetInt(row.counter) >= row.threshold) UnlockAchievement(row.id.Value());
}

void Leaderboard::UnlockAchievement(const std::string& id) { platform::GameServices::ReportProgress(id, kComplete, Ignore); }

void Leaderboard::ShowLeaderBoardsUI() {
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
