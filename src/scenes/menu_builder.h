#pragma once
// The main menu: title, best score, the sound and vibration switches, the skin arrows beside
// the character and the start button. Its canvas is visible when the main scene starts.
class MainPanel;
namespace platform {
class Scene;
}

MainPanel& BuildMainMenu(platform::Scene& scene);
