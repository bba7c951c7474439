/*
 * Holds its subscription to the game-over event from enable to disable, and passes the event on
 * only if a Leaderboard instance exists at that moment.
 */
#include "flow/game_end_achievements.h"

#include "flow/game_controller.h"
#include "services/leaderboard.h"

void GameEndAchievements::OnEnable() { GameController::Gameover.Add(this, &GameEndAchievements::GameController_Gameover); }

void GameEndAchievements::OnDisable() {
  GameController::Gameover.Remove(this, &GameEndAchievements::GameController_Gameover);
}

void GameEndAchievements::GameController_Gameover() {
  if (Leaderboard* services = Leaderboard::Instance.Get()) services->UnlockAchievements();
}
