#pragma once
#include <string>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "services/gpgs_ids.h"

// Game services: signs the player in shortly after start, submits the best score and the kill
// total to two leaderboards, unlocks the twelve achievements from the stored kill counters and
// opens the provider's leaderboard and achievement screens. A long-lived service.
class Leaderboard : public platform::Behaviour {
 public:
  static inline platform::Handle<Leaderboard> Instance;

  static constexpr GPGSIds::Id LeaderboardScore = GPGSIds::leaderboard_high_score;
  static constexpr GPGSIds::Id LeaderboardKill = GPGSIds::leaderboard_highest_kill;
  static constexpr GPGSIds::Id KillSmall100Virus =
      GPGSIds::achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus;
  static constexpr GPGSIds::Id KillSmall1000Virus =
      GPGSIds::achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus;
  static constexpr GPGSIds::Id KillSmall5000Virus =
      GPGSIds::achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus;
  static constexpr GPGSIds::Id KillSmall10000Virus =
      GPGSIds::achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus;
  static constexpr GPGSIds::Id KillBig100Virus = GPGSIds::achievement_overlord__kill_100_big_virus;
  static constexpr GPGSIds::Id KillBig500Virus = GPGSIds::achievement_prevent_like_a_boss_1__kill_500_virus;
  static constexpr GPGSIds::Id KillBig2000Virus = GPGSIds::achievement_prevent_like_a_boss_2__kill_2000_virus;
  static constexpr GPGSIds::Id KillConsequently50Virus =
      GPGSIds::achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch;
  static constexpr GPGSIds::Id KillConsequently100Virus =
      GPGSIds::achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch;
  static constexpr GPGSIds::Id KillConsequently200Virus =
      GPGSIds::achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch;
  static constexpr GPGSIds::Id KillConsequently500Virus =
      GPGSIds::achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch;
  static constexpr GPGSIds::Id VirusDictator50000Virus = GPGSIds::achievement_virus_dictator__kill_50000_virus;

  // Timed routine: waits a moment, activates the provider and asks the player to sign in; a
  // successful sign-in submits the scores.
  platform::Routine GameCenterLogin();
  void SubmitScore();
  // Reports every achievement whose counter has reached its threshold, each call afresh.
  void UnlockAchievements();
  void UnlockAchievement(const std::string& id);
  // Signed out: only signs in. Signed in: submits the scores, then shows the leaderboards.
  void ShowLeaderBoardsUI();
  // Signed out: only signs in. Signed in: shows the achievements.
  void ShowAchievements();
  // A network peer connected: the scores go again, as after a sign-in.
  void OnPeerConnected();

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  // Whether this is the one live copy: later copies sign nobody in.
  bool IsTheService() const { return Instance == this; }
};
