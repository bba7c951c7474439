#include "ui/rate_us_panel.h"

#include "data/pref_keys.h"
#include "platform/storage/prefs.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/panel_widgets.h"

namespace {
// The pop-up asks on this level pass of the installation, and never again.
constexpr int kAskingPass = 2;
}  // namespace

void RateUsPanel::OnCanvas() {
  const int passes = platform::Prefs::CountUp(pref_keys::kRateUs);
  if (passes != kAskingPass || platform::Prefs::GetInt(pref_keys::kRateUsClick) != 0) return;
  PanelWidgets::Show(rateUsCanvas, true);
  RateUsAnim();
}

void RateUsPanel::OffCanvas() { PanelWidgets::Show(rateUsCanvas, false); }

void RateUsPanel::RateUsAnim() {
  if (rateUsAnim) rateUsAnim->PlayQueued(rateUsAnim->defaultClip);
}

// The pop-up stays open: the player comes back to it from the store.
void RateUsPanel::RateUsClick() {
  platform::Prefs::SetInt(pref_keys::kRateUsClick, 1);
  if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->RateUs();
}
