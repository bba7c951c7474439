#include "services/google_mobile_ads_demo_script.h"

#include <string>

#include "flow/long_lived_service.h"
#include "platform/log.h"
#include "platform/random.h"

void GoogleMobileAdsDemoScript::OnCreate() { ClaimLongLivedInstance(*this, Instance); }

int GoogleMobileAdsDemoScript::GetMap() {
  int r = platform::Random::Range(1, 100);
  platform::Log::Info(std::to_string(r));
  if (r < 34) return 2;
  if (r > 66) return 4;
  return 3;
}
