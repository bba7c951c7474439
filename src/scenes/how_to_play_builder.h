#pragma once
// The "How to play" page, a card over the main menu: each pickup and hazard with its picture
// and one line, then how to aim, pause and revive; and the menu's button that opens it.
class HowToPlayPanel;
class MainPanel;
namespace platform {
class Scene;
}

HowToPlayPanel& BuildHowToPlayPanel(platform::Scene& scene, MainPanel& menu);
