#pragma once
#include <memory>
#include <string>

#include "platform/objects/animation.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/rendering/texture.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The main menu: the stored high score, the start button, the switch icons, the outside links
// and the cross-promotion banner.
class MainPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> mainCanvas;
  platform::Handle<platform::Button> lestStartGameBtn;
  platform::Handle<platform::TextLabel> highScoreText;
  platform::Handle<platform::Image> soundImage;
  platform::Handle<platform::Image> vibrateImage;
  platform::Handle<platform::GameObject> moreGamesObj;
  platform::Handle<platform::GameObject> shareObj;
  platform::Handle<platform::Animation> marketingAnimation;
  platform::Handle<platform::RawImage> marketingImage;

  void OnCanvas();
  void OffCanvas();
  void HighScoreView();
  // Keeps the greater of `score` and the stored high score; the label is left as it is.
  void HighScoreSet(float score);

  // The cross-promotion banner: shown with `texture` (nothing happens without one); a tap opens
  // the promoted app's link, the close button hides it.
  void OpenMarketing(std::shared_ptr<platform::Texture> texture);
  void MarketingClick();
  void MarketingCloseClick();
  // The outside links; each hands an address to the system.
  void MoreGamesClick();
  void InstaClick();
  void YoutubeClick();
  // The page in the Facebook app when it is installed, else the web page.
  void FBClick();
  bool CheckPackageAppIsPresent(const std::string& package);
  // Shows the share group if hidden, hides it if shown.
  void ShareClick();
  // The game services' buttons: they sign the player in first, then show the provider's pages.
  void LeaderboardClick();
  void AchievementsClick();

 private:
  void OnStart() override;
  // The ad service's feed picture opens the banner while the menu is enabled.
  void OnEnable() override;
  void OnDisable() override;
};
