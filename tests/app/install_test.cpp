// `cmake --install` of this build, seen as a desktop sees it: a menu entry that starts the program
// and names an icon that exists at the usual sizes.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// scripts/play builds the game's target alone: that is enough for the install to find everything.
TEST(InstallTest, TheDesktopEntryAndItsIconsGoWhereDesktopsLookAfterBuildingTheGameAlone) {
  const fs::path build = fs::path(PILLSTORM_ASSET_DIR).parent_path();
  fs::remove_all(build / "icons");
  const std::string game = "cmake --build " + build.string() + " --target pillstorm >/dev/null";
  ASSERT_EQ(std::system(game.c_str()), 0) << game;
  const fs::path prefix = fs::path(testing::TempDir()) / ("pillstorm-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const std::string command = "cmake --install " + build.string() + " --prefix " + prefix.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ifstream entry(prefix / "share/applications/pillstorm.desktop");
  ASSERT_TRUE(entry) << "no desktop entry";
  std::ostringstream text;
  text << entry.rdbuf();
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=pillstorm\n", "\nIcon=pillstorm\n"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line;
  EXPECT_TRUE(fs::exists(prefix / "bin" / "pillstorm")) << "Exec names the installed program";

  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const fs::path icon = prefix / "share/icons/hicolor" / (side + "x" + side) / "apps/pillstorm.png";
    SDL_Surface* picture = IMG_Load(icon.c_str());
    ASSERT_NE(picture, nullptr) << icon << ": " << IMG_GetError();
    EXPECT_EQ(picture->w, size) << icon;
    EXPECT_EQ(picture->h, size) << icon;
    SDL_FreeSurface(picture);
  }
  fs::remove_all(prefix);
}

}  // namespace
