/*
 * Shows and hides the pause panel; its resume button undoes what LevelFillBarPanel::TimeScale_Zero
 * did, restoring the time scale and swapping the two canvases back.
 */
#include "ui/pause_panel.h"

#include "flow/script_manger.h"
#include "platform/objects/time.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/panel_widgets.h"

void PausePanel::OnCanvas() { PanelWidgets::Show(mainCanvas, true); }

void PausePanel::OffCanvas() { PanelWidgets::Show(mainCanvas, false); }

void PausePanel::TimeScale_One() {
  platform::Time::SetTimeScale(1);
  OffCanvas();
  ScriptManger::Require(&ScriptManger::levelFillBarPanel).OnCanvas();
}
