#pragma once
// The main menu's outside links: the cross-promotion banner at the top left (hidden until a
// picture arrives; a tap opens the promoted app, a close button hides it), and a row along the
// bottom edge with more games, rate and share, the share group of Instagram, YouTube and
// Facebook popping up above the share button. Sets the panel's marketing, more-games and share
// fields.
class MainPanel;
namespace platform {
class GameObject;
}

void BuildMenuLinks(platform::GameObject& menuRoot, MainPanel& panel);
