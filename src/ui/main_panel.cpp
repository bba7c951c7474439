#include "ui/main_panel.h"

#include <string>

#include "platform/prefs.h"
#include "ui/panel_widgets.h"

namespace {
constexpr const char* kHighScoreKey = "HighScore";
}

void MainPanel::OnStart() {
  if (moreGamesObj) moreGamesObj->SetActive(true);
}

void MainPanel::OnCanvas() { PanelWidgets::Show(mainCanvas, true); }

void MainPanel::OffCanvas() { PanelWidgets::Show(mainCanvas, false); }

void MainPanel::HighScoreView() {
  PanelWidgets::SetText(highScoreText, std::to_string(platform::Prefs::GetInt(kHighScoreKey)));
}

void MainPanel::HighScoreSet(float score) {
  if (score > static_cast<float>(platform::Prefs::GetInt(kHighScoreKey)))
    platform::Prefs::SetInt(kHighScoreKey, static_cast<int32_t>(score));
}
