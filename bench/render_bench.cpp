// Cost of drawing a busy arena frame on this machine's GL (software on CI) against a frame that
// only clears and presents. Prints the two times and their ratio; with --screenshot=PATH it also
// writes the busy frame as a PNG.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/camera.h"
#include "platform/desktop/gl_offscreen_context.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/rendering/render.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "scenes/burst_presets.h"

namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kPi = 3.14159265f;

// Flies a tablet out from the middle and back again, so that its trail has a real path.
class TabletFlight : public platform::Behaviour {
 public:
  float angle = 0;
  // Counted in whole flights; only the fraction matters. BuildTablets starts the tablets at
  // different fractions so that they do not move in step.
  float phase = 0;

 protected:
  void OnFrame() override {
    phase += platform::Time::DeltaTime() * 0.35f;
    // A triangle wave: at a whole phase the reach is 9, at half a phase it is 1, and then it grows
    // again. With 0.35 flights a second, one flight out and back takes about 2.9 s, at a steady
    // 5.6 units a second.
    float reach = 1.0f + 8.0f * std::abs(2 * (phase - std::floor(phase)) - 1);
    transform().localPosition = {std::cos(angle) * reach, 0.6f, std::sin(angle) * reach};
    transform().SetEulerAngles({0, -angle * 180 / kPi, 90});
  }
};

// Keeps a few bursts going: a new one every 0.3 s, each destroyed when the game would.
class BurstSpawner : public platform::Behaviour {
 protected:
  void OnFrame() override {
    wait_ -= platform::Time::DeltaTime();
    // The wait starts at zero, so the first frame already spawns a burst.
    if (wait_ > 0) return;
    wait_ = 0.3f;
    static constexpr BurstKind kKinds[] = {BurstKind::Sparks, BurstKind::Death, BurstKind::Strike, BurstKind::Smoke,
                                           BurstKind::Healing};
    auto& burst = platform::Engine::Current().scenes().ActiveScene()->CreateObject("Burst");
    // A turn of 2.4 radians puts each burst well away from the one before, on a circle of radius
    // 5. Without random numbers, the places are the same in every run.
    float angle = static_cast<float>(count_) * 2.4f;
    burst.transform().localPosition = {std::cos(angle) * 5, 0.7f, std::sin(angle) * 5};
    // The 5 must match the length of kKinds.
    burst.AddComponent<platform::ParticleBurst>(BurstPreset(kKinds[count_ % 5]));
    // A life of 1.5 s against one burst every 0.3 s settles at about five alive together, one of
    // each kind.
    platform::Destroy(burst, 1.5f);
    ++count_;
  }

 private:
  float wait_ = 0;
  int count_ = 0;
};

// Each call makes a new material, so objects share one only when they are handed the same pointer.
// The default glow is black, which adds no light.
std::shared_ptr<platform::Material> Paint(Color color, Color glow = {0, 0, 0, 1}) {
  auto material = std::make_shared<platform::Material>(color);
  material->SetColor(platform::Material::kEmissionColor, glow);
  return material;
}

platform::UiRect& Place(platform::GameObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
  auto& rect = object.AddComponent<platform::UiRect>();
  rect.Anchor(anchor, position, size);
  return rect;
}

// The text gets a child object with its own rectangle, so one parent can carry several labels. The
// label is returned for the caller to set what differs, such as alignment or colour.
platform::TextLabel& Label(platform::GameObject& parent, const std::string& text, float size, Vector2 anchor,
                           Vector2 position, Vector2 box) {
  auto& object = parent.CreateChild("Label " + text);
  Place(object, anchor, position, box);
  auto& label = object.AddComponent<platform::TextLabel>();
  label.text = text;
  label.fontSize = size;
  label.bold = true;
  return label;
}

void BuildStage(platform::Scene& scene) {
  auto& camera = scene.CreateObject("Camera");
  camera.tag = "MainCamera";
  camera.transform().localPosition = {0, 15.5f, 9.5f};
  // Must follow the line that sets the position, because the direction to the target is taken from
  // where the camera stands.
  camera.transform().LookAt({0, 0, -0.8f});
  auto& view = camera.AddComponent<platform::Camera>();
  view.fieldOfView = 52;
  view.backgroundColor = {0.07f, 0.09f, 0.16f, 1};

  auto& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({-58, -35, 0});
  sun.AddComponent<platform::Light>().intensity = 0.95f;
  scene.CreateObject("Look").AddComponent<platform::RenderSettings>();

  auto& floor = scene.CreateObject("Floor");
  floor.transform().localScale = {2.4f, 1, 2.4f};
  auto& ground = floor.AddComponent<platform::MeshRenderer>(platform::MeshShape::Plane, Paint({0.2f, 0.25f, 0.38f, 1}));
  // The floor and the arena disc take shadows but cast none; casting is left to what stands on
  // them.
  ground.castShadow = false;
  ground.receiveShadows = true;
  auto& arena = scene.CreateObject("Arena");
  arena.transform().localScale = {19, 0.05f, 19};
  auto& disc =
      arena.AddComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, Paint({0.34f, 0.42f, 0.6f, 1}));
  disc.castShadow = false;
  disc.receiveShadows = true;

  auto& player = scene.CreateObject("Player");
  player.transform().localPosition = {0, 0.9f, 0};
  player.transform().localScale = {0.9f, 0.9f, 0.9f};
  player.AddComponent<platform::MeshRenderer>(platform::MeshShape::Capsule, Paint({0.95f, 0.95f, 1.0f, 1}));
  auto& visor = player.CreateChild("Visor");
  // Being a child, the visor is placed and scaled in the player's space: 0.45 up becomes 0.405
  // under the player's scale of 0.9, so its centre is at a height of 1.305.
  visor.transform().localPosition = {0, 0.45f, -0.35f};
  visor.transform().localScale = {0.7f, 0.3f, 0.4f};
  visor
      .AddComponent<platform::MeshRenderer>(platform::MeshShape::Sphere,
                                            Paint({0.2f, 0.7f, 1, 1}, {0.1f, 0.35f, 0.5f, 1}))
      .castShadow = false;
}

// Lays the viruses out in a spiral around the player, each with a life bar and a number. They
// share three materials, one for each strain, and stand still once built.
void BuildViruses(platform::Scene& scene, int count) {
  const std::shared_ptr<platform::Material> strains[] = {Paint({0.45f, 0.85f, 0.3f, 1}, {0.08f, 0.2f, 0.02f, 1}),
                                                         Paint({0.75f, 0.35f, 0.9f, 1}, {0.2f, 0.05f, 0.25f, 1}),
                                                         Paint({1.0f, 0.45f, 0.35f, 1}, {0.25f, 0.06f, 0.03f, 1})};
  for (int i = 0; i < count; ++i) {
    // This is the golden angle in radians, which keeps neighbours in the spiral from lining up in
    // spokes.
    float angle = static_cast<float>(i) * 2.39996f;
    // The square root makes the radius grow more slowly further out, where the circle has more
    // room to fill. With 50 viruses the reach runs from 3.2 for the first to about 8.94 for the
    // last, inside the tablets' furthest reach of 9.
    float reach = 3.2f + 5.8f * std::sqrt(static_cast<float>(i) / static_cast<float>(count));
    // Sizes are 0.7, 0.95 and 1.2. The same remainder picks the strain below, so each colour has
    // one size.
    float size = 0.7f + 0.25f * static_cast<float>(i % 3);
    auto& virus = scene.CreateObject("Virus");
    virus.transform().localPosition = {std::cos(angle) * reach, size * 0.5f, std::sin(angle) * reach};
    virus.transform().localScale = {size, size, size};
    virus.transform().SetEulerAngles({static_cast<float>(i * 37), static_cast<float>(i * 53), 0});
    virus.AddComponent<platform::MeshRenderer>(platform::MeshShape::SpikyBall, strains[i % 3]);
    // An object of its own and not a child of the virus, whose rotation and scale would otherwise
    // tilt and stretch the bar and the number. The position is copied once, which is enough
    // because the viruses do not move.
    auto& tag = scene.CreateObject("Life");
    tag.transform().localPosition = virus.transform().localPosition + Vector3(0, size * 0.5f + 0.45f, 0);
    auto& canvas = tag.AddComponent<platform::Canvas>();
    canvas.mode = platform::CanvasMode::WorldSpace;
    // At this scale the bar of 70 by 10 pixels is 0.84 by 0.12 world units.
    canvas.worldUnitsPerPixel = 0.012f;
    auto& back = tag.CreateChild("Bar");
    back.transform().localPosition = {0, -0.3f, 0};
    Place(back, {0.5f, 0.5f}, {0, 0}, {70, 10});
    back.AddComponent<platform::Image>().color = {0, 0, 0, 0.55f};
    auto& fill = back.CreateChild("Fill");
    Place(fill, {0.5f, 0.5f}, {0, 0}, {70, 10});
    auto& bar = fill.AddComponent<platform::FilledImage>();
    bar.color = {0.4f, 1.0f, 0.45f, 1};
    // Fills are 0.35, 0.55, 0.75 and 0.95. Strain, fill and number repeat every 3, 4 and 5
    // viruses, so a combination returns only after 60 and no two of the 50 match.
    bar.SetFillAmount(0.35f + 0.2f * static_cast<float>(i % 4));
    auto& label = tag.AddComponent<platform::TextLabel>();
    label.text = std::to_string(1 + i % 5);
    label.fontSize = 36;
    label.bold = true;
  }
}

// Spreads the tablets evenly around the circle, 9 degrees apart for 40 of them. No position is set
// here, since TabletFlight writes it every frame. Unlike the viruses, each tablet has a material
// of its own.
void BuildTablets(platform::Scene& scene, int count) {
  const Color colors[] = {{0.3f, 0.9f, 1, 1}, {1, 0.55f, 0.25f, 1}, {1, 0.35f, 0.7f, 1}};
  for (int i = 0; i < count; ++i) {
    auto& tablet = scene.CreateObject("Tablet");
    tablet.transform().localScale = {0.16f, 0.26f, 0.16f};
    Color color = colors[i % 3];
    tablet.AddComponent<platform::MeshRenderer>(platform::MeshShape::Capsule,
                                                Paint(color, {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1}));
    auto& flight = tablet.AddComponent<TabletFlight>();
    flight.angle = static_cast<float>(i) * 2 * kPi / static_cast<float>(count);
    flight.phase = static_cast<float>(i % 7) / 7.0f;
    auto& trail = tablet.AddComponent<platform::TrailRenderer>();
    trail.SetColor(color);
    // At the flight's 5.6 units a second, 0.3 s of trail is about 1.7 units long.
    trail.time = 0.3f;
    trail.width = 0.14f;
  }
}

void BuildInterface(platform::Scene& scene) {
  auto& hud = scene.CreateObject("Hud");
  hud.AddComponent<platform::Canvas>().sortingOrder = 1;
  auto& top = hud.CreateChild("Top");
  Place(top, {0.5f, 1}, {0, -12}, {516, 84});
  auto& plate = top.AddComponent<platform::Image>();
  plate.color = {0.05f, 0.07f, 0.14f, 0.6f};
  // Here the radius only rounds the corners. On the pause button, the power rings and their
  // cooldowns it is half the side, which makes the square a circle, so change size and radius
  // together there.
  plate.cornerRadius = 22;
  Label(top, "SCORE 12 480", 30, {0, 0.5f}, {24, 0}, {300, 60}).alignment = platform::TextAlignment::Left;
  Label(top, "LEVEL 7", 26, {1, 0.5f}, {-96, 10}, {160, 40}).alignment = platform::TextAlignment::Right;
  auto& progressBack = top.CreateChild("Progress");
  Place(progressBack, {1, 0.5f}, {-96, -20}, {160, 14});
  auto& track = progressBack.AddComponent<platform::Image>();
  track.color = {1, 1, 1, 0.18f};
  track.cornerRadius = 7;
  auto& progressFill = progressBack.CreateChild("Fill");
  progressFill.AddComponent<platform::UiRect>().Stretch();
  auto& progress = progressFill.AddComponent<platform::FilledImage>();
  progress.color = {1, 0.8f, 0.25f, 1};
  progress.cornerRadius = 7;
  progress.SetFillAmount(0.62f);
  auto& pause = top.CreateChild("Pause");
  Place(pause, {1, 0.5f}, {-44, 0}, {60, 60});
  auto& pauseImage = pause.AddComponent<platform::Image>();
  pauseImage.color = {1, 1, 1, 0.2f};
  pauseImage.cornerRadius = 30;
  pause.AddComponent<platform::Button>();
  Label(pause, "II", 28, {0.5f, 0.5f}, {0, 0}, {60, 60});
  for (int i = 0; i < 3; ++i) {
    auto& power = hud.CreateChild("Power");
    // The three buttons sit at -130, 0 and 130 from the middle.
    Place(power, {0.5f, 0}, {static_cast<float>(i - 1) * 130, 70}, {100, 100});
    auto& ring = power.AddComponent<platform::Image>();
    ring.color = {0.05f, 0.07f, 0.14f, 0.65f};
    ring.cornerRadius = 50;
    auto& cooldown = power.CreateChild("Cooldown");
    // 84 inside 100 leaves a rim of 8 pixels of the ring visible around the sweep.
    Place(cooldown, {0.5f, 0.5f}, {0, 0}, {84, 84});
    auto& sweep = cooldown.AddComponent<platform::FilledImage>();
    sweep.fillMethod = platform::FillMethod::Radial360;
    sweep.color = Color{0.3f, 0.9f, 1, 0.85f};
    sweep.cornerRadius = 42;
    // The sweeps stand at 0.3, 0.6 and 0.9, so each shows a different arc.
    sweep.SetFillAmount(0.3f + 0.3f * static_cast<float>(i));
    Label(power, i == 0 ? "x2" : (i == 1 ? "+15" : "HEAL"), 24, {0.5f, 0.5f}, {0, 0}, {100, 40});
  }
  Label(hud, "Tap to shoot", 28, {0.5f, 0}, {0, 190}, {400, 50}).color = {1, 1, 1, 0.8f};
}

// Used for both the timed frames and the screenshot, so the picture shows the scene that was
// measured.
void BuildBusyArena(platform::Scene& scene) {
  BuildStage(scene);
  BuildViruses(scene, 50);
  BuildTablets(scene, 40);
  BuildInterface(scene);
  scene.CreateObject("Bursts").AddComponent<BurstSpawner>();
}

// The engine steps its behaviours headless; the renderer draws what they leave.
struct Bench {
  // Without a ready context the constructor stops early and the renderer stays null, so callers
  // must check the context before they call Frame.
  explicit Bench(platform::SceneBuilder build) : context(kWidth, kHeight) {
    if (!context.Ready()) return;
    renderer = std::make_unique<platform::GlRenderer>();
    engine.scenes().Register("Bench", std::move(build));
    engine.scenes().LoadScene("Bench");
    // The first frames compile shader variants and rasterize text: not what a frame costs.
    for (int i = 0; i < 30; ++i) Frame();
    // Waits for the drawing queued by the warm-up, which would otherwise be paid for in the first
    // timed frame.
    glFinish();
  }
  void Frame() {
    // A fixed step, whatever the real time taken, so a slow machine simulates the same frames as a
    // fast one. Presenting is left to Measure, which times it too.
    engine.RunFrame(1.0 / 60);
    renderer->Render(engine, kWidth, kHeight);
  }

  // The order of these members matters. They are destroyed in reverse, so the renderer goes first,
  // while the context that its GL objects belong to still exists.
  platform::GlOffscreenContext context;
  platform::Engine engine;
  std::unique_ptr<platform::GlRenderer> renderer;
};

void Measure(benchmark::State& state, Bench& bench) {
  if (!bench.context.Ready()) {
    // A skipped run is marked as an error, which RatioReporter leaves out, so main then prints no
    // ratio.
    state.SkipWithError(bench.context.error().c_str());
    return;
  }
  for (auto _ : state) {
    bench.Frame();
    bench.context.Present();
    glFinish();  // the frame counts once the pixels exist, not when the commands are queued
  }
}

void BM_ClearAndPresentFrame(benchmark::State& state) {
  // The empty scene still goes through the engine's frame and the renderer, so the ratio compares
  // two frames that take the same path.
  Bench bench([](platform::Scene&) {});
  Measure(state, bench);
}
BENCHMARK(BM_ClearAndPresentFrame)->Unit(benchmark::kMillisecond);

void BM_BusyArenaFrame(benchmark::State& state) {
  // Built before the timing loop starts, so scene building and warm-up frames are not counted. The
  // library may call this function several times while it looks for an iteration count, with a new
  // arena each time.
  Bench bench(BuildBusyArena);
  Measure(state, bench);
}
BENCHMARK(BM_BusyArenaFrame)->Unit(benchmark::kMillisecond);

// Remembers each run's time per frame so that main can print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Stores plain seconds per frame, whatever unit the console shows: 1.2 s over 60 iterations
  // gives 0.02. When a name is reported again, the later run replaces the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0 && !run.error_occurred)
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

bool WriteScreenshot(const std::string& path) {
  // A new arena, so the picture is taken after 31 frames, about half a second of game time,
  // however many frames the benchmarks ran.
  Bench bench(BuildBusyArena);
  if (!bench.context.Ready()) return false;
  bench.Frame();
  glFinish();
  return bench.context.SavePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEcho(nullptr);
  std::string screenshot;
  std::vector<char*> rest;
  // Starts at 0 to keep the program's name in the list, because the library expects it as the
  // first argument.
  for (int i = 0; i < argc; ++i) {
    std::string argument = argv[i];
    // Searching backwards from position 0 matches only at the start of the argument. The prefix is
    // 13 characters long, so the path is what follows; an empty path counts as no screenshot.
    if (argument.rfind("--screenshot=", 0) == 0)
      screenshot = argument.substr(13);
    else
      rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A benchmark that was filtered out or failed has no entry, and the lookup then gives 0. The
  // check below skips the ratio in that case, which also avoids dividing by zero.
  double busy = reporter.seconds["BM_BusyArenaFrame"];
  double clear = reporter.seconds["BM_ClearAndPresentFrame"];
  if (busy > 0 && clear > 0)
    std::printf("busy arena frame: %.2f ms, clear-and-present frame: %.2f ms, ratio %.1f (%dx%d)\n", busy * 1e3,
                clear * 1e3, busy / clear, kWidth, kHeight);
  // Runs after the benchmarks, so it cannot disturb their timings. A failed write makes the
  // program exit with 1, even though the times are already printed.
  if (!screenshot.empty() && !WriteScreenshot(screenshot)) {
    std::fprintf(stderr, "could not write %s\n", screenshot.c_str());
    return 1;
  }
  return 0;
}
