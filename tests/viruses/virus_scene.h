/*
 * Builds a small playable scene in code for tests that exercise viruses and their spawner. Build
 * stores the settings and loads a scene through Populate, which creates the objects, wires them to
 * each other through the registry and keeps handles to the ones tests look at. Tests then add
 * viruses with Place or let the spawner work, advance time with RunUntil, and inspect the world
 * with LiveViruses and CountNamed. SetUp gives each test its own preferences store and a fixed
 * random seed, so Build has to run after it and before any helper that uses the spawner.
 */
#pragma once
// A main scene cut down to what viruses and the spawner meet: the registry, the controller, a
// character tagged "Player" with a body, the power scheduler, the panels the controller and the
// character write to, the sound manager, a spawner with its parents and three spawn points, and
// two virus templates (a small and a big kind) with a floating label.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/animation.h"
#include "platform/rendering/camera.h"
#include "platform/storage/prefs.h"
#include "platform/objects/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/ads_panel.h"
#include "ui/audio_manger.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/pause_panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"
#include "viruses/generate_virus.h"
#include "viruses/world_canvas.h"

namespace virus_fixtures {

// Values a test can change before the scene exists. They are read only while the scene is being
// populated, so changing them later has no effect on objects already built. Each default spawn
// point is 8 units from the origin.
struct SceneSettings {
  int32_t concurrentEnemy = 5;
  float generateTime = 2;
  float radius = 1;
  platform::Vector3 parentVirusAt{0, 0, 0};
  // Far from the character, so that a spawned virus takes a while to reach it.
  std::vector<platform::Vector3> spawnPoints{{0, 0, -8}, {8, 0, 0}, {0, 0, 8}};
  // Copied into both virus templates, so a test that wants another speed passes it to Build.
  float virusSpeed = 0;
};

class VirusSceneTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test name together keep tests that run in parallel, or one after
    // another, from sharing a file.
    storeFile_ = std::filesystem::temp_directory_path() /
                 ("pillstorm_viruses_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    // A file left by an interrupted run with the same process id would otherwise feed old
    // preferences into this test.
    std::filesystem::remove(storeFile_);
    store_ = std::make_unique<platform::PrefsStore>(storeFile_);
    platform::Prefs::Use(store_.get());
    // A fixed seed makes random choices repeat from run to run, so a failing test can be replayed.
    platform::Random::Seed(7);
  }
  // The order matters: the global preferences let go of the store before it is destroyed, and the
  // file is deleted only once the store that uses it is gone.
  void TearDown() override {
    platform::Prefs::Use(nullptr);
    store_.reset();
    std::filesystem::remove(storeFile_);
  }

  void Build(SceneSettings settings = {}) {
    // Saved before loading because MakeSpawner and MakeVirusTemplate read settings_ while the
    // scene is being populated.
    settings_ = settings;
    LoadScene([this](platform::Scene& s) { Populate(s); });
  }

  // A virus made as the spawner makes one, at `at` under the virus parent, holding `slot`.
  Enemy& Place(const Enemy& templ, platform::Vector3 at, int32_t slot) {
    platform::GameObject& copy = platform::Instantiate(templ.gameObject(), &spawner->parentVirus->transform());
    copy.transform().SetPosition(at);
    Enemy& virus = *copy.GetComponent<Enemy>();
    virus.Bind(at);
    virus.OwnIndex(slot);
    // This copy did not come from the spawner, so its counter is raised by hand to include it. The
    // caller picks the slot and must keep it distinct from those of other live viruses.
    spawner->counter += 1;
    return virus;
  }

  // Objects already marked for destruction are left out even if they are still in the world's
  // list. The pointers are a snapshot: collect them again after running frames, since a virus may
  // be gone by then.
  std::vector<Enemy*> LiveViruses() {
    std::vector<Enemy*> live;
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && !object->IsBeingDestroyed())
        if (auto* virus = object->GetComponent<Enemy>()) live.push_back(virus);
    return live;
  }

  // Matches the whole name exactly, and skips dying objects just as LiveViruses does.
  std::size_t CountNamed(const std::string& name) {
    std::size_t count = 0;
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && !object->IsBeingDestroyed() && object->name == name) ++count;
    return count;
  }

  // Runs frames until `done` holds or `seconds` of game time have passed; true when it held.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    // The condition is tested before each frame, so one that already holds costs no game time. The
    // check after the loop catches a condition met by the very last frame; with 0 seconds no frame
    // runs and that check alone decides.
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  SceneSettings settings_;
  // These handles are empty until Build has run, and Populate points them at the new scene's
  // objects.
  platform::Handle<ScriptManger> registry;
  platform::Handle<GameController> controller;
  platform::Handle<Player> player;
  platform::Handle<PowerManager> powers;
  platform::Handle<GenerateVirus> spawner;
  platform::Handle<AdsPanel> adsPanel;
  platform::Handle<platform::Canvas> adsCanvas;
  platform::Handle<Enemy> smallVirus;
  platform::Handle<Enemy> bigVirus;
  platform::Handle<platform::GameObject> camera;
  std::vector<platform::Handle<platform::GameObject>> spawnPoints;

 private:
  void Populate(platform::Scene& s) {
    // The ad service is long-lived in the game; the controller asks it for an arena at creation.
    s.CreateObject("Ads").AddComponent<GoogleMobileAdsDemoScript>();
    // The registry comes before the objects it refers to, so that each can be entered in it as
    // soon as it is made.
    auto& reg = s.CreateObject("Script Manager").AddComponent<ScriptManger>();
    registry = &reg;
    // The chained assignment fills the fixture's handle and the registry's field with the same
    // object; the next line already relies on the handle.
    reg.powerManager = powers = &s.CreateObject("Power Manager").AddComponent<PowerManager>();
    powers->powerTimerPrefab = &s.CreateTemplate("Power Timer");
    reg.gameController = controller = &s.CreateObject("Game Controller").AddComponent<GameController>();
    reg.player = player = &MakePlayer(s);
    // Needs both handles, so it has to follow the creation of the controller and of the character.
    controller->playerScript = player;
    reg.generateVirus = spawner = &MakeSpawner(s);
    reg.mainPanel = &MakeMainPanel(s);
    reg.levelFillBarPanel = &MakeHud(s);
    reg.adsPanel = adsPanel = &MakeAdsPanel(s);
    reg.gameWinPanel = &s.CreateObject("Game Win Panel").AddComponent<GameWinPanel>();
    reg.gameOverPanel = &s.CreateObject("Game Over Panel").AddComponent<GameOverPanel>();
    reg.rateUsPanel = &s.CreateObject("Rate Us Panel").AddComponent<RateUsPanel>();
    reg.pausePanel = &s.CreateObject("Pause Panel").AddComponent<PausePanel>();
    s.CreateObject("Audio Manager").AddComponent<AudioManger>();
    auto& eye = s.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().localPosition = {0, 12, 6};
    eye.AddComponent<platform::Camera>();
    camera = &eye;
    smallVirus = &MakeVirusTemplate(s, "Small Virus", "Small");
    bigVirus = &MakeVirusTemplate(s, "Big Virus", "Big");
    // The order fixes the indexes: the small kind is 0 and the big kind is 1.
    controller->currentLevelData.virus = {smallVirus, bigVirus};
  }

  Player& MakePlayer(platform::Scene& s) {
    auto& body = s.CreateObject("Player");
    body.tag = "Player";
    body.AddComponent<platform::SphereCollider>().radius = 0.5f;
    body.AddComponent<platform::Rigidbody>().SetKinematic(true);
    auto& character = body.AddComponent<Player>();
    character.character = &body.CreateChild("Model");
    character.playerCenterPostion = &body.CreateChild("Center");
    character.tabParent = &body.CreateChild("Muzzle");
    character.tabParentSecond = &body.CreateChild("Second Muzzle");
    // Tablets that touch nothing: these tests strike viruses on purpose, never by chance.
    auto& tablet = s.CreateTemplate("Tablet");
    // The template gets no collider, which is what keeps tablets from touching anything, and
    // without gravity they do not drop either.
    tablet.AddComponent<platform::Rigidbody>().useGravity = false;
    character.tab = &tablet;
    character.tabParticalSpark = &s.CreateTemplate("Spark");
    character.tabParticalSmoke = &s.CreateTemplate("Smoke");
    auto& points = s.CreateTemplate("Points Label");
    points.CreateChild("Text").AddComponent<platform::TextLabel>();
    character.earnPointsPrefab = &points;
    // Set far out of reach of a short test: at the big template's 20 points it would take 50,000
    // awards to get there.
    character.targetPoints = 1000000;
    return character;
  }

  GenerateVirus& MakeSpawner(platform::Scene& s) {
    auto& object = s.CreateObject("Virus Spawner");
    auto& generator = object.AddComponent<GenerateVirus>();
    auto& viruses = s.CreateObject("Viruses");
    viruses.transform().localPosition = settings_.parentVirusAt;
    generator.parentVirus = &viruses;
    generator.parentCanvas = &s.CreateObject("Virus Labels");
    generator.radius = settings_.radius;
    generator.concurrentEnemy = settings_.concurrentEnemy;
    generator.generateTime = settings_.generateTime;
    // A second Build in the same test would otherwise append to handles from the previous scene.
    spawnPoints.clear();
    for (std::size_t i = 0; i < settings_.spawnPoints.size(); ++i) {
      auto& point = s.CreateObject("Spawn Point " + std::to_string(i));
      point.transform().localPosition = settings_.spawnPoints[i];
      // Both lists are filled in step, so index i means the same point in the generator, in
      // spawnPoints and in the settings.
      generator.transforms.push_back(&point);
      spawnPoints.push_back(&point);
    }
    return generator;
  }

  MainPanel& MakeMainPanel(platform::Scene& s) {
    auto& object = s.CreateObject("Main Panel");
    auto& panel = object.AddComponent<MainPanel>();
    panel.mainCanvas = &object.AddComponent<platform::Canvas>();
    panel.lestStartGameBtn = &object.CreateChild("Start").AddComponent<platform::Button>();
    return panel;
  }

  LevelFillBarPanel& MakeHud(platform::Scene& s) {
    auto& object = s.CreateObject("Level Fill Bar Panel");
    auto& hud = object.AddComponent<LevelFillBarPanel>();
    hud.levelFillBarCanvas = &object.AddComponent<platform::Canvas>();
    hud.levelFill = &object.CreateChild("Level Fill").AddComponent<platform::FilledImage>();
    hud.levelText = &object.CreateChild("Level").AddComponent<platform::TextLabel>();
    hud.scoreText = &object.CreateChild("Score").AddComponent<platform::TextLabel>();
    hud.powerTimerParent = &object.CreateChild("Power Timers");
    hud.playerHealthFill = &object.CreateChild("Health Fill").AddComponent<platform::FilledImage>();
    hud.playerHealthText = &object.CreateChild("Health").AddComponent<platform::TextLabel>();
    return hud;
  }

  AdsPanel& MakeAdsPanel(platform::Scene& s) {
    auto& object = s.CreateObject("Ads Panel");
    auto& panel = object.AddComponent<AdsPanel>();
    panel.adsCanvas = adsCanvas = &object.AddComponent<platform::Canvas>();
    // Starts disabled, so a test that finds it enabled knows it was switched on after the scene
    // was populated.
    adsCanvas->SetEnabled(false);
    panel.adsTimer = &object.CreateChild("Timer").AddComponent<platform::FilledImage>();
    return panel;
  }

  // Makes a complete virus of one kind. Apart from the object name, the two kinds differ only in
  // enemyTypes and points.
  Enemy& MakeVirusTemplate(platform::Scene& s, const std::string& name, const std::string& kind) {
    auto& root = s.CreateTemplate(name);
    root.tag = "Enemy";
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    root.AddComponent<platform::SphereCollider>().radius = 0.5f;
    auto& animation = root.AddComponent<platform::Animation>();
    // One looping turn: the keys go from 0 degrees about the y axis at time 0 to 360 at time 1,
    // which is the same orientation, so the loop has no visible jump.
    animation.clips.push_back({"Spin", 1, true, {{platform::TrackKind::Rotation, {{0, {0, 0, 0}}, {1, {0, 360, 0}}}}}});
    animation.defaultClip = "Spin";
    auto& virus = root.AddComponent<Enemy>();
    virus.enemyTypes = kind;
    virus.life = 100;
    virus.damageRate = 25;
    // Any kind other than exactly "Small" gets 20 points.
    virus.points = kind == "Small" ? 10 : 20;
    virus.speed = settings_.virusSpeed;
    // Each kind makes its own burst and hit templates under the same names, so a name alone does
    // not tell which kind an effect belongs to.
    virus.partical = &s.CreateTemplate("Burst");
    virus.hitPartical = &s.CreateTemplate("Hit");
    virus.hitParticalPostion = &root.CreateChild("Hit Point");
    virus.toxicThrowPostion = &root.CreateChild("Toxic Point");
    auto& label = root.CreateChild("Label");
    label.transform().localPosition = {0, 0.35f, 0};
    label.AddComponent<platform::Canvas>().mode = platform::CanvasMode::WorldSpace;
    auto& hover = label.AddComponent<WorldCanvas>();
    hover.target = &root;
    // The virus and its label refer to each other: the label targets the root, and the virus
    // reaches the label through this field.
    virus.worldCanvas = &hover;
    virus.image = &label.CreateChild("Life Bar").AddComponent<platform::FilledImage>();
    virus.killText = &label.CreateChild("Hits").AddComponent<platform::TextLabel>();
    return virus;
  }

  // Kept as a member so that TearDown removes the same file SetUp chose.
  std::filesystem::path storeFile_;
  std::unique_ptr<platform::PrefsStore> store_;
};

}  // namespace virus_fixtures
