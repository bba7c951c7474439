/*
 * Shows an SDL error box without a parent window, so none need exist yet.
 */
#include "platform/desktop/message_box.h"

#include <SDL.h>

namespace platform {

void MessageBox::ShowError(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
