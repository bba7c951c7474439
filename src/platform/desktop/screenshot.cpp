#include "platform/desktop/screenshot.h"

#include "platform/desktop/gl_api.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace platform {

Picture ReadBackBuffer(int width, int height) {
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));

  // GL counts rows from the bottom; the window's alpha is whatever blending left there.
  Picture picture{width, height, std::vector<uint8_t>(bottomUp.size())};
  const auto rows = static_cast<std::size_t>(height);
  for (std::size_t row = 0; row < rows; ++row)
    std::copy_n(bottomUp.data() + rowBytes * (rows - 1 - row), rowBytes, picture.rgba.data() + rowBytes * row);
  for (std::size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4) picture.rgba[alpha] = 255;
  return picture;
}

std::optional<std::string> SavePng(const Picture& picture, const std::string& path) {
  // SDL only reads the pixels here, whatever the missing const says.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width, picture.height,
                                         32, picture.width * 4, SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) return "cannot write screenshot " + path + ": " + SDL_GetError();
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) return "cannot write screenshot " + path + ": " + IMG_GetError();
  return std::nullopt;
}

}  // namespace platform
