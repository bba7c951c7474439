/*
 * Writes the heads-up display's texts and handles its pause button.
 */
#include "ui/level_fill_bar_panel.h"

#include "data/number_text.h"
#include "flow/script_manger.h"
#include "platform/objects/time.h"
#include "ui/panel_widgets.h"
#include "ui/pause_panel.h"

void LevelFillBarPanel::OnCanvas() { PanelWidgets::Show(levelFillBarCanvas, true); }

void LevelFillBarPanel::OffCanvas() { PanelWidgets::Show(levelFillBarCanvas, false); }

void LevelFillBarPanel::Level(std::string level) { PanelWidgets::SetText(levelText, std::move(level)); }

void LevelFillBarPanel::Score(float score) { PanelWidgets::SetText(scoreText, NumberText::General(score)); }

// PausePanel::TimeScale_One is the way back: the time scale stays at 0 and this canvas stays
// hidden until that method runs.
void LevelFillBarPanel::TimeScale_Zero() {
  platform::Time::SetTimeScale(0);
  ScriptManger::Require(&ScriptManger::pausePanel).OnCanvas();
  OffCanvas();
}
