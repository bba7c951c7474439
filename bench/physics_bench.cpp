// Cost of one physics step with 100 moving, touching bodies: through our PhysicsWorld (an engine
// with 100 objects carrying sphere colliders and rigid bodies) and through a bare Bullet world
// holding the same bodies, set up and stepped the same way. Both crowd 100 viruses around a
// player by setting their positions (and stopping them) each step, as the game's chasing code
// does, so the crowd settles into a steady press of contacts. At the end the
// program prints how many times the bare step our step costs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bullet_baseline.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr int kBodies = 100;
constexpr float kVirusRadius = 0.4f;
constexpr float kPlayerRadius = 1.0f;
constexpr float kStep = 0.02f;
constexpr float kChasePerStep = 2.5f * kStep;  // 2.5 units/s
// Long enough for the crowd to close in on the player, so every timed step has many contacts.
constexpr int kWarmUpSteps = 300;

const char* const kOurs = "BM_PhysicsWorldStep";
const char* const kBare = "BM_BareBulletStep";

std::vector<platform::Vector3> StartPositions() {
  std::vector<platform::Vector3> positions;
  for (int i = 0; i < kBodies; ++i)
    positions.push_back({-6.0f + 1.2f * static_cast<float>(i % 10), 0, -6.0f + 1.2f * static_cast<float>(i / 10)});
  return positions;
}

class Arena {
 public:
  Arena() {
    engine_.scenes().Register("Arena", [this](platform::Scene& scene) {
      scene.CreateObject("player").AddComponent<platform::SphereCollider>().radius = kPlayerRadius;
      for (platform::Vector3 at : StartPositions()) {
        platform::GameObject& virus = scene.CreateObject("virus");
        virus.tag = "Virus";
        virus.transform().localPosition = at;
        virus.AddComponent<platform::SphereCollider>().radius = kVirusRadius;
        auto& body = virus.AddComponent<platform::Rigidbody>();
        body.useGravity = false;
        viruses_.push_back(&body);
      }
    });
    engine_.scenes().LoadScene("Arena");
    engine_.RunFrame(0);
  }

  void Step() {
    for (platform::Rigidbody* virus : viruses_) {
      platform::Transform& at = virus->transform();
      at.SetPosition(platform::math::MoveTowards(at.position(), platform::Vector3(0), kChasePerStep));
      virus->SetVelocity({0, 0, 0});
    }
    engine_.physics().Step(kStep);
    contacts_ += engine_.physics().TakeBegunContacts().size();
  }

  std::size_t contacts() const { return contacts_; }

 private:
  platform::Engine engine_;
  std::vector<platform::Rigidbody*> viruses_;
  std::size_t contacts_ = 0;
};

void BM_PhysicsWorldStep(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < kWarmUpSteps; ++i) arena.Step();
  std::size_t before = arena.contacts();
  for (auto _ : state) arena.Step();
  state.counters["bodies"] = kBodies + 1;
  state.counters["begun/step"] = benchmark::Counter(static_cast<double>(arena.contacts() - before),
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
  platform::BulletBaseline bare(StartPositions(), kVirusRadius, kPlayerRadius);
  auto step = [&] {
    bare.MoveTowardsOrigin(kChasePerStep);
    bare.Step(kStep);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  for (auto _ : state) step();
  state.counters["bodies"] = kBodies + 1;
  state.counters["manifolds"] = static_cast<double>(bare.ManifoldCount());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// The console report, and then the ratio of the two steps' real times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the mean, reported after the single runs, has the last word.
    for (const Run& run : runs)
      if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (times_.count(kOurs) == 0 || times_.count(kBare) == 0) return;
    std::printf("PhysicsWorld step / bare Bullet step: %.2f\n", times_[kOurs] / times_[kBare]);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEcho(nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
