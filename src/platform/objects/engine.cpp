#include "platform/objects/engine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/headless/null_backend.h"
#include "platform/storage/prefs.h"
#include "platform/interface/ui.h"
#include "platform/interface/ui_focus.h"

namespace platform {
namespace {
// Global because the facades (Time, Input, Instantiate, LoadScene) are called by behaviours that
// hold no engine, as the game's code expects. One engine runs at a time; a newer one (a test's)
// stacks over the older and hands the pointer back when it goes.
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<FrameBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      routines_(std::make_unique<RoutineScheduler>(clock_)),
      physics_(std::make_unique<PhysicsWorld>()),
      world_(std::make_unique<World>(clock_, *routines_)),
      scenes_(std::make_unique<SceneManager>(*world_)),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  // Objects go first, with their destruction steps, while routines, physics and scenes stand.
  world_.reset();
  scenes_.reset();
  physics_.reset();
  routines_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (current == nullptr) {
    std::fputs("fatal: no engine is running\n", stderr);
    std::abort();
  }
  return *current;
}

bool Engine::Running() { return current != nullptr; }

void Engine::QueueInput(std::function<void(InputState&)> change) { queuedInput_.push_back(std::move(change)); }

void Engine::RunFrame(double realSeconds) {
  clock_.BeginFrame(realSeconds);
  ReadInput();
  world_->RunPendingStarts();
  RunPhysicsSteps();
  world_->RunPendingStarts();
  world_->FrameStep();
  routines_->ResumeDue();
  world_->ApplyDestructions();
  scenes_->ApplyPendingLoads();
  // A freshly loaded scene would otherwise show one frame as it was built, before its set-up.
  world_->RunPendingStarts();
  backend_->Draw(*this);
  // Between frames, where a retried write costs the player nothing.
  Prefs::SaveUnsavedWhenDue();
}

void Engine::ReadInput() {
  backend_->PollInput(input_);
  auto queued = std::move(queuedInput_);
  queuedInput_.clear();
  for (auto& change : queued) change(input_);
  UiSystem::DispatchPointer(*this);
  // A panel with buttons has the keys: an arrow moves its focus and turns nothing behind it.
  if (UiFocus::Dispatch(*this)) {
    input_.aimTurn = 0;
    input_.aimStick.reset();
  }
}

void Engine::RunPhysicsSteps() {
  while (clock_.TakePhysicsStep()) {
    world_->PhysicsStep();
    physics_->Step(Clock::kFixedStep);
    DeliverContacts();
    world_->ApplyDestructions();
  }
}

void Engine::DeliverContacts() {
  for (const ContactBegin& contact : physics_->TakeBegunContacts()) {
    GameObject* a = contact.a.Get();
    GameObject* b = contact.b.Get();
    if (a == nullptr || b == nullptr) continue;
    world_->DeliverContact(*a, Contact{contact.b, b->tag});
    if (contact.b.Get() != nullptr && contact.a.Get() != nullptr) world_->DeliverContact(*b, Contact{contact.a, a->tag});
  }
}

}  // namespace platform
