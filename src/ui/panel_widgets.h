#pragma once
#include <string>

#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The few writes the panels make to their widgets. A widget the scene left unset is skipped:
// the panel keeps working with whatever the scene gave it.
class PanelWidgets {
 public:
  static void Show(const platform::Handle<platform::Canvas>& canvas, bool visible);
  static void SetText(const platform::Handle<platform::TextLabel>& label, std::string text);
  static void SetFill(const platform::Handle<platform::FilledImage>& image, float amount);
};
