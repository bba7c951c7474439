/*
 * Builds a page as a canvas whose enabled flag is the open state, so closing only hides it and the
 * objects stay in place. MadeOnce creates the screen or returns the live one, and OnCreate builds
 * the fixed parts and keeps handles to the canvas and the rows container. Open and Refresh go
 * through those handles, so OnCreate must have run first. Old rows stay under a closed page until
 * the next Open replaces them.
 */
#include "services/local/game_services_screen.h"

#include <vector>

#include "platform/interface/input.h"
#include "platform/objects/engine.h"
#include "platform/objects/scene.h"
#include "platform/objects/transform.h"

namespace {

platform::GameObject& Element(platform::GameObject& parent, const std::string& name, platform::Vector2 anchor,
                              platform::Vector2 position, platform::Vector2 size) {
  platform::GameObject& element = parent.CreateChild(name);
  element.AddComponent<platform::UiRect>().Anchor(anchor, position, size);
  return element;
}

}  // namespace

void GameServicesScreen::OnCreate() {
  platform::GameObject& root = gameObject();
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.SetEnabled(false);
  canvas_ = &canvas;

  platform::GameObject& backdrop = root.CreateChild(name_ + " Backdrop");
  backdrop.AddComponent<platform::UiRect>().Stretch();
  backdrop.AddComponent<platform::Image>().color = {0.06f, 0.07f, 0.14f, 1};

  // From the left edge, so a long title stays clear of the close button.
  auto& title = Element(root, name_ + " Title", {0, 1}, {28, -38}, {400, 64}).AddComponent<platform::TextLabel>();
  title.text = title_;
  title.alignment = platform::TextAlignment::Left;
  title.fontSize = 40;
  title.bold = true;
  title.color = {1.0f, 0.78f, 0.25f, 1};

  // Below the title, above the bottom margin; each page lays out its rows from the top.
  platform::GameObject& rows = root.CreateChild(name_ + " Rows");
  auto& rowsRect = rows.AddComponent<platform::UiRect>();
  rowsRect.Stretch();
  // On a stretched rect these are insets, not a size: with a centred pivot, 160 off the height
  // leaves 80 above and below, and the shift of -40 makes that 120 above, for the title, and 40
  // below.
  rowsRect.sizeDelta = {-40, -160};
  rowsRect.anchoredPosition = {0, -40};
  rows_ = &rows;

  platform::GameObject& close = Element(root, name_ + "Close", {1, 1}, {-24, -32}, {72, 72});
  auto& closeImage = close.AddComponent<platform::Image>();
  closeImage.color = {1.0f, 0.42f, 0.42f, 1};
  closeImage.cornerRadius = 36;
  close.AddComponent<platform::Button>().onClick = [this] { Close(); };
  auto& cross = Element(close, name_ + "Close Label", {0.5f, 0.5f}, {0, 0}, {72, 72}).AddComponent<platform::TextLabel>();
  cross.text = "✕";
  cross.fontSize = 36;
  cross.bold = true;
}

GameServicesScreen& GameServicesScreen::MadeOnce(platform::Handle<GameServicesScreen>& screen, const std::string& name,
                                                 const std::string& title, Fill fill) {
  // A live page is returned as it is: name, title and fill are then ignored, and SetFill is the
  // way to change what fills it.
  if (GameServicesScreen* live = screen.Get()) return *live;
  platform::GameObject& object = platform::Engine::Current().scenes().PersistentScene().CreateObject(name + " Screen");
  auto& made = object.AddComponent<GameServicesScreen>(name, title, std::move(fill));
  screen = &made;
  return made;
}

void GameServicesScreen::Open() {
  ClearRows();
  fill_(*rows_);
  canvas_->SetEnabled(true);
}

void GameServicesScreen::Refresh() {
  // A closed page can wait, since Open fills it anyway.
  if (!IsOpen()) return;
  ClearRows();
  fill_(*rows_);
}

void GameServicesScreen::Close() { canvas_->SetEnabled(false); }

bool GameServicesScreen::IsOpen() const { return canvas_->enabled(); }

void GameServicesScreen::ClearRows() {
  // Gathered first, so that destroying a row cannot disturb the child list while it is being
  // walked. A row already being destroyed may still be listed and is skipped.
  std::vector<platform::GameObject*> old;
  for (platform::Transform* child : rows_->transform().children())
    if (!child->gameObject().IsBeingDestroyed()) old.push_back(&child->gameObject());
  for (platform::GameObject* row : old) platform::Destroy(*row);
}

void GameServicesScreen::OnFrame() {
  if (IsOpen() && platform::Input::BackPressed()) Close();
}
