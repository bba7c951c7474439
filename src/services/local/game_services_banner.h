#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/interface/ui.h"

// The local game services' notices: a small toast low on the screen that shows one message at
// a time ("Signing in…", "Achievement unlocked"), each for its own real seconds, in the order
// they came. It sits in the one band that every screen leaves free (under the menu's PLAY, over
// the health bar, below the cards), never takes the pointer, so the game goes on under it. A
// message can carry what to do once it has been shown: the sign-in answers then. Lives on a
// persistent object.
class GameServicesBanner : public platform::Behaviour {
 public:
  static constexpr float kMessageSeconds = 1.6f;
  // Above the game's panels, below the services' own pages, whose title and close button it
  // would cover.
  static constexpr int kSortingOrder = 890;

  void Show(std::string text, float seconds = kMessageSeconds, std::function<void()> then = nullptr);
  // The message on screen; empty while the banner is hidden.
  std::string Showing() const;

 private:
  struct Message {
    std::string text;
    float seconds;
    std::function<void()> then;
  };

  void OnCreate() override;
  platform::Routine ShowAll();

  std::deque<Message> queue_;
  platform::Handle<platform::Canvas> canvas_;
  platform::Handle<platform::TextLabel> label_;
  bool showing_ = false;
};
