/*
 * Shows and hides the level-passed canvas and writes the level number into its label exactly as
 * given.
 */
#include "ui/game_win_panel.h"

#include <string>

#include "ui/panel_widgets.h"

void GameWinPanel::OnCanvas() { PanelWidgets::Show(gameWinCanvas, true); }

void GameWinPanel::OffCanvas() { PanelWidgets::Show(gameWinCanvas, false); }

void GameWinPanel::PassedLevel(int level) { PanelWidgets::SetText(passedLevelTxt, std::to_string(level)); }
