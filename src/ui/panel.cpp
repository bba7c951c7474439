/*
 * Finds the panels of a world and answers which of them is on top and whether a calm one is shown.
 * The list from All is kept by the caller, so the two queries test each handle again before using
 * it.
 */
#include "ui/panel.h"

#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

bool Shown(const platform::Handle<platform::Canvas>& canvas) {
  const platform::Canvas* shown = canvas.Get();
  return shown != nullptr && shown->isActiveAndEnabled();
}

std::vector<platform::Handle<Panel>> Panel::All(const platform::World& world) {
  std::vector<platform::Handle<Panel>> panels;
  for (const auto& object : world.objects()) {
    // Templates are only copied from and are never on screen themselves.
    if (!object->IsAlive() || object->IsTemplate()) continue;
    if (Panel* panel = object->GetComponent<Panel>()) panels.emplace_back(panel);
  }
  return panels;
}

const Panel* Panel::Topmost(const std::vector<platform::Handle<Panel>>& panels) {
  const Panel* top = nullptr;
  for (const auto& handle : panels) {
    const Panel* panel = handle.Get();
    if (panel == nullptr || !Shown(panel->panelCanvas)) continue;
    // The strict comparison keeps the earlier panel on a tie: with orders 1, 5, 5 the second wins.
    if (top == nullptr || panel->panelCanvas->sortingOrder > top->panelCanvas->sortingOrder) top = panel;
  }
  return top;
}

bool Panel::AnyCalmShown(const std::vector<platform::Handle<Panel>>& panels) {
  for (const auto& handle : panels) {
    const Panel* panel = handle.Get();
    if (panel != nullptr && panel->calmScreen && Shown(panel->panelCanvas)) return true;
  }
  return false;
}
