/*
 * Runs coroutines in steps for the behaviours that own them. Awaiting something writes a wait into
 * the coroutine's promise, and ResumeDue later checks that wait against the clock and resumes what
 * is due. Entries live in a list that fixes the resume order, with a map from id to entry for
 * lookups by handle. Finishing destroys the coroutine and drops the id at once, while the entry
 * stays in the list until the sweep after the resume loop.
 */
#include "platform/objects/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/objects/engine.h"
#include "platform/objects/time.h"

namespace platform {
namespace {
// Waits are compared with a microsecond of slack so that sums of frame times land on the second.
constexpr double kSlack = 1e-6;
}

void Routine::promise_type::unhandled_exception() {
  std::fputs("fatal: exception escaped a timed routine\n", stderr);
  std::terminate();
}

void WaitSeconds::await_suspend(Routine::CoroutineHandle routine) const {
  routine.promise().wait = {RoutineWait::Kind::ScaledSeconds, Engine::Current().clock().time() + seconds, {}};
}

void WaitRealSeconds::await_suspend(Routine::CoroutineHandle routine) const {
  routine.promise().wait = {RoutineWait::Kind::RealSeconds, Engine::Current().clock().realTime() + seconds, {}};
}

void NextFrame::await_suspend(Routine::CoroutineHandle routine) const {
  routine.promise().wait = {RoutineWait::Kind::Frame, 0, {}};
}

void WaitUntilDone::await_suspend(Routine::CoroutineHandle routine) const {
  routine.promise().wait = {RoutineWait::Kind::Pending, 0, operation};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_)
    if (entry->coroutine) entry->coroutine.destroy();
}

// Takes over the coroutine frame and runs it to its first wait before returning. A routine without
// a wait is finished by then, so IsRunning is already false for the returned handle.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->coroutine = routine.Release();
  entry->owner = &owner;
  Entry& started = *entry;
  byId_[started.id] = &started;
  entries_.push_back(std::move(entry));
  Resume(started);
  return {started.id};
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.coroutine.promise().wait = {};
  entry.coroutine.resume();
  entry.running = false;
  // IsDue compares this with the current frame, so even a wait of 0 seconds lasts until the next
  // one.
  entry.suspendedInFrame = clock_.frameCount();
  if (entry.stopped || entry.coroutine.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
  // A routine that stops itself (or its owner) mid-step is destroyed once it has suspended.
  if (entry.running) {
    entry.stopped = true;
    return;
  }
  if (entry.coroutine) {
    auto coroutine = entry.coroutine;
    // Cleared before the destroy, because destructors of the routine's locals may stop it again;
    // that nested call then finds no handle and does not destroy it twice.
    entry.coroutine = nullptr;
    coroutine.destroy();
  }
  entry.stopped = true;
  byId_.erase(entry.id);
}

void RoutineScheduler::Stop(RoutineHandle routine) {
  auto found = byId_.find(routine.id);
  if (found != byId_.end()) Finish(*found->second);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& entry : entries_)
    if (entry->owner == &owner && !entry->stopped) Finish(*entry);
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
  auto found = byId_.find(routine.id);
  return found != byId_.end() && !found->second->stopped;
}

std::size_t RoutineScheduler::CountOwnedBy(const Behaviour& owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return entry->owner == &owner && !entry->stopped;
  }));
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  if (entry.suspendedInFrame >= clock_.frameCount()) return false;
  const RoutineWait& wait = entry.coroutine.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::ScaledSeconds:
      // A 2 second wait begun at time 10 stores until = 12 and is due from 11.999999 on.
      return clock_.time() + kSlack >= wait.until;
    case RoutineWait::Kind::RealSeconds:
      return clock_.realTime() + kSlack >= wait.until;
    case RoutineWait::Kind::Pending:
      return wait.pending == nullptr || wait.pending->IsDone();
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  // Index loop: routines started while others run are appended and wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Entries are held by pointer, so this reference stays valid when a resumed routine starts
    // another and the vector grows.
    Entry& entry = *entries_[i];
    if (!entry.stopped && IsDue(entry)) Resume(entry);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->stopped && !entry->running; });
}

}  // namespace platform
