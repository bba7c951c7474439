#pragma once
// Pictures of what the window drew, for checks and store images.
// Offers: reading the back buffer of the current GL context (before it is presented), rows
// turned to run from the top as image files expect, made opaque; saving a picture as PNG.
// Relies on: a current GL context (epoxy) for reading, libpng for writing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};

Picture ReadBackBuffer(int width, int height);
// nullopt when written, else one line saying why not.
std::optional<std::string> SavePng(const Picture& picture, const std::string& path);

}  // namespace platform
