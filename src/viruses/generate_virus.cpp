/*
 * Keeps up to concurrentEnemy viruses in play, each holding a numbered slot taken from enemyIndex.
 * The pool is filled shortly after the start; the spawn loop begins on LetsGo and stops at game
 * over. Enemy::OnDestroy lowers counter and returns the slot, which makes room for a replacement.
 */
#include "viruses/generate_virus.h"

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/random.h"
#include "platform/objects/scene.h"
#include "viruses/enemy.h"

namespace {

constexpr float kPoolFillDelay = 0.1f;
constexpr float kFirstSpawnDelay = 0.5f;
constexpr float kSpawnHeight = 0.2f;

// Points into the controller's current level data rather than copying it, so it is fetched anew
// for each use; nullptr when the registry or the controller is missing.
const std::vector<platform::Handle<Enemy>>* LevelTemplates() {
  ScriptManger* registry = ScriptManger::Find();
  GameController* controller = registry != nullptr ? registry->gameController.Get() : nullptr;
  return controller != nullptr ? &controller->currentLevelData.virus : nullptr;
}

}  // namespace

void GenerateVirus::OnEnable() {
  GameController::LetsGo.Add(this, &GenerateVirus::GameController_LetsGo);
  GameController::Gameover.Add(this, &GenerateVirus::GameController_Gameover);
}

void GenerateVirus::OnDisable() {
  GameController::LetsGo.Remove(this, &GenerateVirus::GameController_LetsGo);
  GameController::Gameover.Remove(this, &GenerateVirus::GameController_Gameover);
}

void GenerateVirus::OnStart() { StartRoutine(AddIndexOfEnemy()); }

void GenerateVirus::GameController_LetsGo() { StartRoutine(InstantiateVirus()); }

void GenerateVirus::GameController_Gameover() { StopAllRoutines(); }

platform::Routine GenerateVirus::AddIndexOfEnemy() {
  co_await platform::WaitSeconds{kPoolFillDelay};
  // Slots count from 1, which leaves 0 free for Enemy::tempRandom to mean "not throwing". A limit
  // of 3 gives 1, 2, 3.
  for (int32_t slot = 1; slot <= concurrentEnemy; ++slot) enemyIndex.push_back(slot);
}

platform::Routine GenerateVirus::InstantiateVirus() {
  co_await platform::WaitSeconds{kFirstSpawnDelay};
  // The loop has no end of its own; StopAllRoutines at game over ends it. After a spawn it waits
  // generateTime, but when spawning is not possible it looks again every frame, so a freed slot is
  // soon noticed.
  for (;;) {
    if (CanSpawn()) {
      SpawnOne();
      co_await platform::WaitSeconds{generateTime};
    } else {
      co_await platform::NextFrame{};
    }
  }
}

// Covers what SpawnOne relies on without checking: a free slot, a spawn point, the parent and a
// filled template list. The two calls must stay together with no wait between them.
bool GenerateVirus::CanSpawn() const {
  // A game over before the pool was filled leaves it empty for a revived game: wait, never
  // hand out a slot that is not there.
  if (counter >= concurrentEnemy || enemyIndex.empty() || transforms.empty() || !parentVirus) return false;
  const auto* templates = LevelTemplates();
  return templates != nullptr && !templates->empty();
}

void GenerateVirus::SpawnOne() {
  const auto& templates = *LevelTemplates();
  // The last spawn point is never drawn.
  const int pointIndex = platform::Random::Range(0, static_cast<int>(transforms.size()) - 1);
  const int kindIndex = platform::Random::Range(0, static_cast<int>(templates.size()));
  platform::GameObject& copy = platform::Instantiate(templates[kindIndex]->gameObject(), &parentVirus->transform());
  tempVirus = copy.GetComponent<Enemy>();
  // The offset has length radius in a random direction. With radius 2, direction (0.6, 0.8, 0) and
  // a point at the origin, the retreat point is (1.2, 1.6, 0) and the virus stands at (1.2, 0.2,
  // 0).
  platform::Vector3 position = transforms[pointIndex]->transform().position() + platform::Random::OnUnitSphere() * radius;
  copy.transform().SetPosition(position);
  // The retreat point keeps the full height of the offset; the virus itself stands on the floor.
  tempVirus->Bind(position);
  // The slot leaves the pool as it is handed out, so no other virus can get it until this one is
  // destroyed.
  tempVirus->OwnIndex(enemyIndex.front());
  enemyIndex.erase(enemyIndex.begin());
  position.y = kSpawnHeight;
  copy.transform().SetPosition(position);
  counter += 1;
}
