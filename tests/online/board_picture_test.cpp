// The board page as a phone of 360 x 640 shows it, against its reference picture: the real game
// in an offscreen window on the real server, with players of fixed names and scores.
#include <unistd.h>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game_process.h"
#include "services_process.h"

namespace {

namespace fs = std::filesystem;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Antialiased edges may differ a little between renderers; one digit of a score changed is some
// sixty pixels, a moved row thousands.
constexpr int kTolerance = 40;
constexpr int kMostDifferentPixels = 24;

// Both pictures are brought to RGBA32, four bytes a pixel with red, green and blue first on any
// machine, so DifferentPixels can compare them byte by byte whatever format the PNG was decoded
// to. A file that can't be read or converted gives a null Surface, which the caller has to test
// before use.
Surface LoadRgba(const fs::path& file) {
  Surface loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
  if (!loaded) return Surface(nullptr, &SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
}

// Pixels whose colour is off by more than the tolerance in any channel.
int DifferentPixels(const SDL_Surface& a, const SDL_Surface& b, int tolerance) {
  int different = 0;
  // Width and height are taken from `a` alone, so `b` must be at least as large or the reads run
  // past its end. The test asserts equal sizes before it calls.
  for (int y = 0; y < a.h; ++y) {
    // Rows are found by each surface's own pitch, since SDL may pad a row beyond four bytes a
    // pixel.
    const auto* rowA = static_cast<const uint8_t*>(a.pixels) + y * a.pitch;
    const auto* rowB = static_cast<const uint8_t*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w * 4; x += 4) {
      int off = 0;
      // Alpha is left out, and the worst channel decides. With a tolerance of 40, a pixel off by
      // 40 in both red and green still counts as equal, while one off by 41 in blue alone counts
      // as different.
      for (int channel = 0; channel < 3; ++channel) off = std::max(off, std::abs(rowA[x + channel] - rowB[x + channel]));
      if (off > tolerance) ++different;
    }
  }
  return different;
}

TEST(BoardPictureTest, TheBoardWithThePlayersOwnRowAndNeighboursMatchesItsReference) {
  ServicesProcess server;
  std::ifstream config(fs::path(PILLSTORM_ASSET_DIR) / "config.json");
  const std::string board = nlohmann::json::parse(config)["leaderboard_high_score"];
  // The script below gives the player 260, which puts six of these scores above it and three
  // below, with 700 and 255 as its nearest neighbours.
  const std::vector<std::pair<std::string, int>> others = {
      {"Zoë K", 2100}, {"Mira 7", 1980}, {"Tomasz", 1720}, {"Ada L", 1400}, {"Kenji", 900},
      {"Ravi_P", 700}, {"Lea O'Neil", 255}, {"Sam", 240}, {"Ines", 120}};
  int reportNumber = 0;
  for (const auto& [name, score] : others) {
    const auto player = server.NewPlayer();
    ASSERT_EQ(server.Call("PUT", "/v1/me/name", player.token, nlohmann::json{{"name", name}}.dump()).status, 200);
    // Every report needs an id of its own, here picture-0 to picture-8.
    const nlohmann::json report = {{"report_id", "picture-" + std::to_string(reportNumber++)}, {"score", score}};
    ASSERT_EQ(server.Post("/v1/leaderboards/" + board + "/scores", report, player.token).status, 200);
  }

  const fs::path root = fs::path(PILLSTORM_TEST_SCRATCH_DIR) / ("board_picture_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "config");
  const fs::path shot = root / "board.png";
  const GameRun run = GameProcess(root / "device", root / "config")
                          .PlayInWindow("http://127.0.0.1:" + std::to_string(server.Port()),
                                        "pref set HighScore int 260\n"
                                        "expect 20000 game services: signed in*\n"
                                        "expect 20000 game services: named*\n"
                                        "press LeaderboardButton\n"
                                        "expect 20000 game services: board all_time shown*\n"
                                        "press ChangeNameButton\n"
                                        "type Nina R\n"
                                        "type enter\n"
                                        "expect 20000 game services: name*\n"
                                        "wait 2 frames\n"
                                        "screenshot " + shot.string() + "\n");
  // Tested before the exit status, so that a machine that can't open the window skips the test and
  // doesn't fail it.
  if (run.output.find("no window") != std::string::npos) GTEST_SKIP() << "no offscreen window here";
  ASSERT_EQ(run.status, 0) << run.output;

  const fs::path referenceFile = fs::path(PILLSTORM_SOURCE_DIR) / "tests/online/references/board.png";
  Surface reference = LoadRgba(referenceFile);
  Surface actual = LoadRgba(shot);
  ASSERT_TRUE(reference) << referenceFile << ": " << IMG_GetError();
  ASSERT_TRUE(actual) << IMG_GetError();
  ASSERT_EQ(actual->w, reference->w);
  ASSERT_EQ(actual->h, reference->h);
  const int different = DifferentPixels(*actual, *reference, kTolerance);
  EXPECT_LE(different, kMostDifferentPixels) << "see " << shot;
  // After a mismatch the directory stays, because the message above points to the screenshot in
  // it.
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
