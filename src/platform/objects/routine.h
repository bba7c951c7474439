#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
// Offers: a routine runs at once up to its first wait; waits are seconds of scaled game time
// (WaitSeconds), seconds of real time (WaitRealSeconds), one frame (NextFrame) or a pending
// operation such as a web request (WaitUntilDone). A wait never completes in the frame it began.
// Routines are stopped singly by handle, all of one owner at once, and when the owner's object is
// destroyed or deactivated; a stopped routine never resumes, and its remaining steps never run.
// Limits: main thread only; a routine cannot await another routine (start a new one instead).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/objects/coroutine.h"
#include "platform/objects/object.h"

namespace platform {

class Behaviour;
class Clock;

// Something a routine can wait for; done once IsDone() turns true (checked each frame).
class PendingOperation {
 public:
  virtual ~PendingOperation() = default;
  virtual bool IsDone() const = 0;
};

struct RoutineWait {
  enum class Kind { None, ScaledSeconds, RealSeconds, Frame, Pending };
  Kind kind = Kind::None;
  double until = 0;  // on the clock the kind names
  const PendingOperation* pending = nullptr;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  CoroutineHandle Release() {
    CoroutineHandle released = handle_;
    handle_ = nullptr;
    return released;
  }

 private:
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle handle_;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// The awaitables. Each names its clock.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle routine) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle routine) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle routine) const;
  void await_resume() const noexcept {}
};

// The caller keeps the operation alive while it waits (it reads the result afterwards anyway).
// Awaitables stay trivially destructible: GCC 12 can destroy a co_await temporary twice.
struct WaitUntilDone {
  const PendingOperation* operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle routine) const;
  void await_resume() const noexcept {}
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle routine);
  void StopAll(const Behaviour& owner);
  bool IsRunning(RoutineHandle routine) const;
  // Resumes every routine whose wait is over; routines started meanwhile wait for the next frame.
  void ResumeDue();
  std::size_t Count() const { return byId_.size(); }
  std::size_t CountOwnedBy(const Behaviour& owner) const;

 private:
  struct Entry {
    uint64_t id;
    Routine::CoroutineHandle coroutine;
    const Behaviour* owner;
    uint64_t suspendedInFrame = 0;
    bool running = false;
    bool stopped = false;
  };
  void Resume(Entry& entry);
  bool IsDue(const Entry& entry) const;
  void Finish(Entry& entry);
  void Sweep();

  const Clock& clock_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<uint64_t, Entry*> byId_;
};

}  // namespace platform
