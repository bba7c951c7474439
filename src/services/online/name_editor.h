#pragma once
#include <memory>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "services/local/game_services_screen.h"
#include "services/online/online_session.h"
#include "services/online/services_link.h"

// The player's new name as it is typed on the board page (the keyboard's text, Backspace,
// Return), checked as the server checks it before it is sent; a refusal, ours or the server's,
// shows in one line under it. Lives on the link's persistent object.
class NameEditor : public platform::Behaviour {
 public:
  static constexpr std::size_t kLongestTypedBytes = 80;

  NameEditor(std::shared_ptr<OnlineSession> session, platform::Handle<ServicesLink> link)
      : session_(std::move(session)), link_(link) {}

  void Start(platform::Handle<GameServicesScreen> page);
  void Save();

 private:
  void OnFrame() override;
  void Refused(const std::string& why);

  std::shared_ptr<OnlineSession> session_;
  platform::Handle<ServicesLink> link_;
  platform::Handle<GameServicesScreen> page_;
};
