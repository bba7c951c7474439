/*
 * Opens and closes the page by showing or hiding its one canvas.
 */
#include "ui/how_to_play_panel.h"

#include "ui/panel_widgets.h"

void HowToPlayPanel::OnCanvas() { PanelWidgets::Show(howToPlayCanvas, true); }

void HowToPlayPanel::OffCanvas() { PanelWidgets::Show(howToPlayCanvas, false); }
