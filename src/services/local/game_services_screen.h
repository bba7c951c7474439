#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// One full-screen page of the local game services (the leaderboards or the achievements): a
// backdrop that takes every press, a title, the page's rows and a close button "✕" named
// `<name>Close` (the scripted runner presses it by name). Back (Escape) closes it too. The rows
// are made afresh by `fill` at every opening, so they show the record as it is then. Everything
// is real time: the page works while game time stands still. Lives on a persistent object.
class GameServicesScreen : public platform::Behaviour {
 public:
  static constexpr int kSortingOrder = 900;

  using Fill = std::function<void(platform::GameObject& rows)>;
  GameServicesScreen(std::string name, std::string title, Fill fill)
      : name_(std::move(name)), title_(std::move(title)), fill_(std::move(fill)) {}

  // The page `screen` names, made on the persistent scene when it is gone or was never made.
  void SetFill(Fill fill) { fill_ = std::move(fill); }
  static GameServicesScreen& MadeOnce(platform::Handle<GameServicesScreen>& screen, const std::string& name,
                                      const std::string& title, Fill fill);

  void Open();
  void Close();
  // Made afresh from `fill`, when open: the page's data has come.
  void Refresh();
  bool IsOpen() const;

 private:
  void OnCreate() override;
  void OnFrame() override;
  void ClearRows();

  std::string name_;
  std::string title_;
  Fill fill_;
  platform::Handle<platform::Canvas> canvas_;
  platform::Handle<platform::GameObject> rows_;
};
