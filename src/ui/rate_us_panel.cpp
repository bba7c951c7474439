#include "ui/rate_us_panel.h"

#include "platform/prefs.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/panel_widgets.h"

namespace {
constexpr const char* kPassesKey = "RateUs";
constexpr const char* kClickedKey = "RateUsClick";
// The pop-up asks on this level pass of the installation, and never again.
constexpr int kAskingPass = 2;
}  // namespace

void RateUsPanel::OnCanvas() {
  int passes = platform::Prefs::GetInt(kPassesKey) + 1;
  platform::Prefs::SetInt(kPassesKey, passes);
  if (passes != kAskingPass || platform::Prefs::GetInt(kClickedKey) != 0) return;
  PanelWidgets::Show(rateUsCanvas, true);
  RateUsAnim();
}

void RateUsPanel::OffCanvas() { PanelWidgets::Show(rateUsCanvas, false); }

void RateUsPanel::RateUsAnim() {
  if (rateUsAnim) rateUsAnim->PlayQueued(rateUsAnim->defaultClip);
}

// The pop-up stays open: the player comes back to it from the store.
void RateUsPanel::RateUsClick() {
  platform::Prefs::SetInt(kClickedKey, 1);
  if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->RateUs();
}
