#pragma once
// The main menu's game-services buttons, in a column at the right edge below the switches: the
// leaderboards (a podium) and the achievements (a trophy). Also binds the achievement check to
// the achievements button and to the end of every game.
class MainPanel;
namespace platform {
class GameObject;
}

void BuildMenuServices(platform::GameObject& menuRoot, MainPanel& panel);
