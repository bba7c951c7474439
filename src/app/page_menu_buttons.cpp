/*
 * Tells the page when the main menu comes or goes, by toggling a class on its body, and stays
 * silent while nothing changes.
 */
#include "app/page_menu_buttons.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "flow/script_manger.h"
#include "ui/main_panel.h"
#include "ui/panel.h"

void PageMenuButtons::BeforeFrame() {
  const bool shown = MenuShown();
  // Empty before the first call, told_ equals neither value, so the first frame reports even a
  // hidden menu.
  if (told_ == shown) return;
  told_ = shown;
#ifdef __EMSCRIPTEN__
  EM_ASM({ document.body.classList.toggle('menu', $0 != 0); }, shown);
#endif
}

bool PageMenuButtons::MenuShown() {
  const ScriptManger* registry = ScriptManger::Find();
  const MainPanel* menu = registry != nullptr ? registry->mainPanel.Get() : nullptr;
  return menu != nullptr && Shown(menu->mainCanvas);
}
