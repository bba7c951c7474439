#pragma once
// The panels that end or interrupt a game: the revive offer, game over, level passed and the
// rate-us pop-up over it. All start hidden.
class AdsPanel;
class GameOverPanel;
class GameWinPanel;
class RateUsPanel;
namespace platform {
class Scene;
}

AdsPanel& BuildAdsPanel(platform::Scene& scene);
GameOverPanel& BuildGameOverPanel(platform::Scene& scene);
GameWinPanel& BuildGameWinPanel(platform::Scene& scene);
RateUsPanel& BuildRateUsPanel(platform::Scene& scene);
