/*
 * Builds page pieces as child objects: each gets a UiRect that places it and then an Image or a
 * TextLabel that draws it. Rows hang from the top edge of their parent, and Text forwards to
 * NamedText, which does the label work. The parent owns what is made, and the returned reference
 * lets the caller adjust it further.
 */
#include "services/local/page_parts.h"

using platform::GameObject;

GameObject& PageParts::Row(GameObject& rows, const std::string& name, float top, float height, platform::Color color) {
  GameObject& row = rows.CreateChild(name);
  auto& rect = row.AddComponent<platform::UiRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  // Anchors and pivot both sit on the top edge, so moving down is negative: a `top` of 120 gives y
  // = -120.
  rect.anchoredPosition = {0, -top};
  // Zero here adds nothing to the anchored width, so the row stays as wide as its parent.
  rect.sizeDelta = {0, height};
  auto& image = row.AddComponent<platform::Image>();
  image.color = color;
  image.cornerRadius = 18;
  return row;
}

platform::TextLabel& PageParts::Text(GameObject& parent, const std::string& text, platform::Vector2 anchor,
                                     platform::Vector2 position, platform::Vector2 size, float fontSize,
                                     platform::Color color, platform::TextAlignment alignment) {
  // The object is named after its first text, so equal texts under one parent share a name, and a
  // later change of text leaves the name behind.
  return NamedText(parent, "Text " + text, text, anchor, position, size, fontSize, color, alignment);
}

platform::TextLabel& PageParts::NamedText(GameObject& parent, const std::string& name, const std::string& text,
                                          platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size,
                                          float fontSize, platform::Color color, platform::TextAlignment alignment) {
  GameObject& element = parent.CreateChild(name);
  element.AddComponent<platform::UiRect>().Anchor(anchor, position, size);
  auto& label = element.AddComponent<platform::TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}
