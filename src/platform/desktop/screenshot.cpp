/*
 * Copies the back buffer of the current GL context into an opaque RGBA picture and writes such a
 * picture to a PNG file. The copy has to be taken before the buffers are swapped, because a swap
 * leaves the back buffer's contents undefined.
 */
#include "platform/desktop/screenshot.h"

#include "platform/desktop/gl_api.h"

#include <png.h>

#include <algorithm>

namespace platform {

Picture ReadBackBuffer(int width, int height) {
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
  GLint previous = 0;
  // The caller's read framebuffer is noted here and bound again after the read.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));

  // GL counts rows from the bottom; the window's alpha is whatever blending left there.
  Picture picture{width, height, std::vector<uint8_t>(bottomUp.size())};
  const auto rows = static_cast<std::size_t>(height);
  // With three rows, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (std::size_t row = 0; row < rows; ++row)
    std::copy_n(bottomUp.data() + rowBytes * (rows - 1 - row), rowBytes, picture.rgba.data() + rowBytes * row);
  for (std::size_t alpha = 3; alpha < picture.rgba.size(); alpha += 4) picture.rgba[alpha] = 255;
  return picture;
}

std::optional<std::string> SavePng(const Picture& picture, const std::string& path) {
  // libpng's simplified writer: it cleans up after itself on every failure.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // A positive stride tells libpng that the first row in memory is the top one.
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.rgba.data(), picture.width * 4, nullptr) == 0)
    return "cannot write screenshot " + path + ": " + image.message;
  return std::nullopt;
}

}  // namespace platform
