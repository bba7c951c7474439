// Writes the game's icon as PNGs at the desktop's usual sizes and the two a phone's home screen
// asks for (192, 512), in the hicolor layout (DIR/hicolor/NxN/apps/pillstorm.png), for
// `cmake --install` to put where desktops look and for the web page's manifest.
// Usage: pillstorm_icons DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/desktop/screenshot.h"
#include "scenes/procedural_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pillstorm_icons DIR\n");
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    auto icon = art::AppIcon(size);
    if (auto problem = platform::SavePng({icon->width(), icon->height(), icon->pixels()}, (folder / "pillstorm.png").string())) {
      std::fprintf(stderr, "pillstorm_icons: %s\n", problem->c_str());
      return 1;
    }
  }
  return 0;
}
