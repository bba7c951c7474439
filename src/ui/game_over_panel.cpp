/*
 * Shows and hides the game-over canvas and writes the score and the percentage reached into its
 * labels.
 */
#include "ui/game_over_panel.h"

#include "data/number_text.h"
#include "ui/panel_widgets.h"

void GameOverPanel::OnCanvas() { PanelWidgets::Show(gameOverCanvas, true); }

void GameOverPanel::OffCanvas() { PanelWidgets::Show(gameOverCanvas, false); }

void GameOverPanel::Score(float score) { PanelWidgets::SetText(getScoreTxt, NumberText::General(score)); }

void GameOverPanel::PerCompleted(float score, int targetPoints) {
  // 250 points of 1000 give 25. The value is not capped, so a score above the target gives more
  // than 100.
  float percent = score * 100 / static_cast<float>(targetPoints);
  PanelWidgets::SetText(perCompletedTxt, NumberText::TwoDecimals(percent) + "% Completed");
}
