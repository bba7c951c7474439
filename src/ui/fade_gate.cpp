/*
 * Compares the two states each frame and calls SetActive only on a change.
 */
#include "ui/fade_gate.h"

void FadeGate::OnFrame() {
  if (!graphic || !content) return;
  const bool shows = graphic->color.a > 0;
  if (content->activeSelf() != shows) content->SetActive(shows);
}
