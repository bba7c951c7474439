/*
 * Tests each handle before writing through it; text is taken by value and moved into the label, so
 * callers can hand over temporaries without a copy.
 */
#include "ui/panel_widgets.h"

void PanelWidgets::Show(const platform::Handle<platform::Canvas>& canvas, bool visible) {
  if (canvas) canvas->SetEnabled(visible);
}

void PanelWidgets::SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void PanelWidgets::SetFill(const platform::Handle<platform::FilledImage>& image, float amount) {
  if (image) image->SetFillAmount(amount);
}
