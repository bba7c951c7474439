#pragma once
// The pictures on the countdown badges, drawn in code: one per power of the table that shows a
// badge, in the power's own colour (a hazard's inside a warning frame), keyed by the power's name.
#include <map>
#include <memory>
#include <string>

#include "platform/rendering/texture.h"

namespace power_icons {

std::map<std::string, std::shared_ptr<platform::Texture>> BadgeIcons();
// Every power's picture, badge or not, keyed the same way: for the pages that explain them.
std::map<std::string, std::shared_ptr<platform::Texture>> PickupIcons();

}  // namespace power_icons
