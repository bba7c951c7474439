/*
 * Edits the name held in the shared session, which the board page draws from. Start opens an empty
 * field, OnFrame applies each frame's keys, and Save checks the text and sends it through the
 * link. The answer either ends the editing or leaves the field open with the refusal.
 */
#include "services/online/name_editor.h"

#include "platform/interface/input.h"
#include "platform/objects/log.h"
#include "services/online/player_names.h"

namespace {

// Backspace takes a whole character, not one byte of it.
void EraseLastCharacter(std::string& text) {
  // UTF-8 continuation bytes look like 10xxxxxx. For "é" (c3 a9), a9 is removed and the loop goes
  // on; c3 is a lead byte, so it stops there.
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xc0) != 0x80) break;
  }
}

}  // namespace

void NameEditor::Start(platform::Handle<GameServicesScreen> page) {
  page_ = page;
  NameView& name = session_->name;
  name.editing = true;
  name.text.clear();
  name.refusal.clear();
  if (page_) page_->Refresh();
}

void NameEditor::Save() {
  NameView& name = session_->name;
  if (!name.editing) return;
  name.refusal = PlayerNames::Problem(name.text);
  if (!name.refusal.empty() || !link_) {
    Refused(name.refusal);
    return;
  }
  // The answer may come after the session or the page is gone, so the callback holds neither
  // alive.
  std::weak_ptr<OnlineSession> weak = session_;
  platform::Handle<GameServicesScreen> page = page_;
  link_->SetName(name.text, [weak, page](std::string refused) {
    auto session = weak.lock();
    if (!session) return;
    session->name.refusal = refused;
    session->name.editing = !refused.empty();
    // The listing on show is updated in place, which spares another fetch of the board.
    if (refused.empty() && session->board.listing) session->board.listing->Rename(session->name.name);
    if (!refused.empty()) platform::Log::Info("game services: name refused: " + refused);
    if (page) page->Refresh();
  });
}

void NameEditor::Refused(const std::string& why) {
  platform::Log::Info("game services: name refused: " + why);
  if (page_) page_->Refresh();
}

void NameEditor::OnFrame() {
  NameView& name = session_->name;
  if (!name.editing) return;
  // Closed while typing: the change is dropped.
  if (!page_ || !page_->IsOpen()) {
    name.editing = false;
    return;
  }
  const std::string& typed = platform::Input::TypedText();
  const int erased = platform::Input::ErasedCharacters();
  if (typed.empty() && erased == 0 && !platform::Input::EnterPressed()) return;
  // Erasing comes before the frame's new text, so Backspace acts on what was there earlier.
  for (int i = 0; i < erased; ++i) EraseLastCharacter(name.text);
  // Text that would pass the limit is dropped whole: 78 bytes plus 3 typed leaves 78.
  if (name.text.size() + typed.size() <= kLongestTypedBytes) name.text += typed;
  // Checked after the typed text is added, so letters arriving in the same frame as Return are
  // part of the name.
  if (platform::Input::EnterPressed()) {
    Save();
    return;
  }
  page_->Refresh();
}
