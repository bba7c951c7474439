/*
 * Hands a scripted video provider to platform::Ads, which owns it, keeps a plain pointer for the
 * script, and uninstalls only what it installed.
 */
#include "app/script_ad_network.h"

#include <memory>

#include "platform/outside/ads.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace script {

ScriptAdNetwork::ScriptAdNetwork(bool wanted) {
  if (!wanted) return;
  auto provider = std::make_unique<ScriptedRewardedVideo>();
  provider_ = provider.get();
  platform::Ads::Install(std::move(provider));
}

ScriptAdNetwork::~ScriptAdNetwork() {
  if (provider_ != nullptr) platform::Ads::Install(nullptr);
}

}  // namespace script
