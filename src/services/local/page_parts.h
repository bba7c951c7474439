#pragma once
#include <string>

#include "platform/interface/ui.h"
#include "platform/objects/game_object.h"

// The pieces the game services' pages are laid out with: rows stretched across the page from
// its top, and labels placed in them.
class PageParts {
 public:
  // A row stretched across the page, `top` pixels below the page's top edge.
  static platform::GameObject& Row(platform::GameObject& rows, const std::string& name, float top, float height,
                                   platform::Color color);
  static platform::TextLabel& Text(platform::GameObject& parent, const std::string& text, platform::Vector2 anchor,
                                   platform::Vector2 position, platform::Vector2 size, float fontSize,
                                   platform::Color color, platform::TextAlignment alignment);
  // Text under an object name of its own, so a script finds it by what it stands for.
  static platform::TextLabel& NamedText(platform::GameObject& parent, const std::string& name, const std::string& text,
                                        platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                                        float fontSize, platform::Color color, platform::TextAlignment alignment);
};
