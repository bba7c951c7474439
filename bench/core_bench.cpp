// The engine core's hot paths: a frame with many behaviours, resuming many routines, raising an
// event to many subscribers, copying a template with references inside.
#include <benchmark/benchmark.h>

#include "platform/objects/engine.h"
#include "platform/objects/event.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes its transform on every frame, so the measured frame includes a position change per object
// and not just an empty call.
class Spinner : public platform::Behaviour {
 public:
  float angle = 0;
  void OnFrame() override {
    angle += platform::Time::DeltaTime();
    transform().localPosition.x = angle;
  }
};

class Sleeper : public platform::Behaviour {
 public:
  // Never finishes, so the number of waiting routines stays the same through the whole
  // measurement.
  platform::Routine Tick() {
    for (;;) co_await platform::NextFrame{};
  }
};

// Holds one reference to an object and one to a component, the two kinds a copy of the template
// has to deal with.
class Linked : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> partner;
  platform::Handle<Linked> next;
};

// Runs two frames before any timing starts. Callers use pointers that the builder fills in, so it
// must have run by the time this returns.
void LoadScene(platform::Engine& engine, platform::SceneBuilder build) {
  engine.scenes().Register("bench", std::move(build));
  engine.scenes().LoadScene("bench");
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
}

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  platform::Engine engine;
  LoadScene(engine, [](platform::Scene& s) {
    for (int i = 0; i < 1000; ++i) s.CreateObject("spinner").AddComponent<Spinner>();
  });
  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Behaviours);

void BM_Resume10000Routines(benchmark::State& state) {
  platform::Engine engine;
  Sleeper* sleeper = nullptr;
  LoadScene(engine, [&](platform::Scene& s) { sleeper = &s.CreateObject("sleeper").AddComponent<Sleeper>(); });
  // All these routines belong to one object, so the frame's cost is nearly all resuming and little
  // per-object work.
  for (int i = 0; i < 10000; ++i) sleeper->StartRoutine(sleeper->Tick());
  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10000Routines);

struct Subscriber {
  int heard = 0;
  void Heard(int value) { heard += value; }
};

void BM_RaiseTo100Subscribers(benchmark::State& state) {
  platform::Event<int> event;
  // Sized once, before subscribing: the event is given the elements' addresses, and growing the
  // vector later would move them.
  std::vector<Subscriber> subscribers(100);
  for (auto& s : subscribers) event.Add(&s, &Subscriber::Heard);
  for (auto _ : state) event.Raise(1);
  benchmark::DoNotOptimize(subscribers.front().heard);
  // An item here is one raise, which reaches 100 subscribers, so the rate is not per call.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseTo100Subscribers);

void BM_CopyTenObjectTemplate(benchmark::State& state) {
  platform::Engine engine;
  platform::GameObject* templ = nullptr;
  LoadScene(engine, [&](platform::Scene& s) {
    templ = &s.CreateTemplate("virus");
    Linked* previous = &templ->AddComponent<Linked>();
    // Starts at 1 because the root is the first of the ten objects. Each part points back to the
    // root and is linked from the one before it; the root's partner and the last part's next stay
    // unset.
    for (int i = 1; i < 10; ++i) {
      auto& part = templ->CreateChild("part");
      auto& linked = part.AddComponent<Linked>();
      linked.partner = templ;
      previous->next = &linked;
      previous = &linked;
    }
  });
  for (auto _ : state) {
    auto& copy = platform::Instantiate(*templ);
    platform::Destroy(copy);
    // No frame runs in this loop, so the destruction is applied by hand, and its cost counts in
    // the measured time along with the copy.
    engine.world().ApplyDestructions();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyTenObjectTemplate);

}  // namespace

int main(int argc, char** argv) {
  // Keeps the engine's log lines from mixing with the benchmark's report.
  platform::Log::SetEcho(nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
