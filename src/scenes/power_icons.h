#pragma once
// The pictures on the countdown badges, drawn in code: one per power that shows a badge, in the
// power's own colour, keyed by the power's name ("Thund", "SpeedSlow", "Shied", "Shoot", "Toxic",
// "PlayerHealthIncrease").
#include <map>
#include <memory>
#include <string>

#include "platform/rendering/texture.h"

namespace power_icons {

std::map<std::string, std::shared_ptr<platform::Texture>> BadgeIcons();

}  // namespace power_icons
