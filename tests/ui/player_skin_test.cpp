/*
 * Follows the stored PlayerSkin number from the preferences, through the load and the registry's
 * next and previous calls, to the textures on the character's material. Worn turns the texture
 * back into a list index, so a test can compare it with the stored number. The preference must be
 * set before LoadDressedGame, since the load puts the skin on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rendering/material.h"
#include "platform/storage/prefs.h"
#include "ui/dressed_game_scene.h"

namespace {

class PlayerSkinTest : public fixtures::DressedGameSceneTest {
 protected:
  // The skin the character wears, checked on both textures that show it.
  int Worn() {
    auto main = body->mainTexture();
    EXPECT_EQ(body->GetTexture(platform::Material::kEmissionMap), main) << "the glow follows the skin";
    // Skins are matched by pointer; a texture that is none of the four gives -1, which is no valid
    // index.
    for (int i = 0; i < kSkins; ++i)
      if (skins[static_cast<std::size_t>(i)] == main) return i;
    return -1;
  }
  ScriptManger& registry() { return *game().registry; }
};

TEST_F(PlayerSkinTest, AFreshInstallWearsTheFirstSkin) {
  LoadDressedGame();
  EXPECT_EQ(Worn(), 0);
}

TEST_F(PlayerSkinTest, NextAndPreviousCycleThroughTheListAndApplyAtOnce) {
  // Starting at 2 lets two steps each way cross the end of the list: 2, 3, 0 going forward, then
  // 3, 2 going back.
  platform::Prefs::SetInt("PlayerSkin", 2);
  LoadDressedGame();
  EXPECT_EQ(Worn(), 2) << "the stored skin from the start";
  registry().PlayerSkinNext();
  EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), 3);
  EXPECT_EQ(Worn(), 3);
  registry().PlayerSkinNext();
  EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), 0) << "next from the last skin";
  EXPECT_EQ(Worn(), 0);
  registry().PlayerSkinPrevious();
  EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), 3) << "previous from the first skin";
  EXPECT_EQ(Worn(), 3);
  registry().PlayerSkinPrevious();
  EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), 2);
  EXPECT_EQ(Worn(), 2);
}

TEST_F(PlayerSkinTest, AStoredSkinOutsideTheListWearsTheFirstAndSaysSo) {
  struct Case {
    int stored;
    int worn;
    int afterNext;
    int afterPrevious;  // from the stored value again
  };
  // 4 is the first number past the list. Stepping starts from the skin that is worn, 0, and not
  // from the stored number, so next gives 1 and previous wraps to 3.
  for (const Case& c : {Case{7, 0, 1, 3}, Case{4, 0, 1, 3}, Case{-2, 0, 1, 3}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Restart();
    platform::Prefs::SetInt("PlayerSkin", c.stored);
    LoadDressedGame();
    EXPECT_EQ(Worn(), c.worn);
    EXPECT_TRUE(platform::Log::Contains("Stored skin " + std::to_string(c.stored) + " is not one of the 4 skins; wearing the first"));
    registry().PlayerSkinNext();
    EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), c.afterNext);
    // The next call has just stored 1, so the bad number is put back to try previous from the same
    // state.
    platform::Prefs::SetInt("PlayerSkin", c.stored);
    registry().PlayerSkinPrevious();
    EXPECT_EQ(platform::Prefs::GetInt("PlayerSkin"), c.afterPrevious);
    EXPECT_EQ(Worn(), c.afterPrevious);
  }
}

}  // namespace
