#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The small notice on the main menu while progress cannot be saved (a full disk, a read-only
// data directory): shown with the store's reason, hidden again once everything is on disk.
class SavingNotice : public platform::Behaviour {
 public:
  platform::Handle<platform::TextLabel> label;

 private:
  void OnFrame() override;
};
