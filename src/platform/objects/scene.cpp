/*
 * Keeps the list of registered scenes and turns load requests into built, living ones. Requests
 * are checked when made, then queued, and ApplyPendingLoads works them off: a load by name clears
 * the old scenes first, then the builder fills the new scene and the world brings its objects to
 * life together. The free functions at the end pass calls from behaviours on to the world and the
 * scene manager.
 */
#include "platform/objects/scene.h"

#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/objects/world.h"

namespace platform {
namespace {
// Scene builders may ask for further loads (the arena after the main scene); this bounds a loop.
constexpr int kMaxLoadsPerFrame = 16;
}  // namespace

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

GameObject& Scene::CreateObject(std::string objectName) { return world_.CreateObject(std::move(objectName), this, false); }

GameObject& Scene::CreateTemplate(std::string objectName) {
  return world_.CreateObject(std::move(objectName), this, true);
}

SceneManager::SceneManager(World& world)
    : world_(world), persistent_(std::make_unique<Scene>(world, "DontDestroyOnLoad", -1)) {
  // This scene does not go through Load, so it is marked alive here; objects created in it are
  // alive from the start.
  persistent_->alive_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  list_.push_back({std::move(name), std::move(builder)});
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

void SceneManager::LoadScene(std::string_view name) {
  auto index = IndexOf(name);
  if (!index) {
    Log::Error("no scene named \"" + std::string(name) + "\" in the scene list");
    return;
  }
  pending_.push_back({*index, false});
}

void SceneManager::LoadSceneAdditive(int buildIndex) {
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list_.size()) {
    Log::Error("no scene at position " + std::to_string(buildIndex) + " of the scene list");
    return;
  }
  pending_.push_back({buildIndex, true});
}

void SceneManager::ApplyPendingLoads() {
  for (int i = 0; i < kMaxLoadsPerFrame && !pending_.empty(); ++i) {
    // Copied and removed before loading, since the builder may queue more loads. Requests beyond
    // the sixteenth stay queued for the next call.
    PendingLoad load = pending_.front();
    pending_.pop_front();
    Load(load);
  }
}

void SceneManager::Load(const PendingLoad& load) {
  if (!load.additive) {
    for (auto& scene : loaded_) world_.DestroyScene(*scene);
    // Destruction steps may have asked for more destruction; that is applied while the old Scene
    // objects still exist, since game objects point to them.
    world_.ApplyDestructions();
    loaded_.clear();
    active_ = nullptr;
  }
  const Entry& entry = list_[static_cast<std::size_t>(load.buildIndex)];
  auto scene = std::make_unique<Scene>(world_, entry.name, load.buildIndex);
  Scene& built = *scene;
  loaded_.push_back(std::move(scene));
  // Set before the builder runs, so copies it makes without a parent land in the scene being
  // built.
  if (!load.additive) active_ = &built;
  entry.builder(built);
  // Set only after the builder: objects created during it stay dormant until all are there, and
  // BringSceneToLife then runs their steps in execution order.
  built.alive_ = true;
  world_.BringSceneToLife(built);
}

std::vector<const Scene*> SceneManager::LoadedScenes() const {
  std::vector<const Scene*> scenes;
  for (auto& scene : loaded_) scenes.push_back(scene.get());
  return scenes;
}

bool SceneManager::IsLoaded(std::string_view name) const {
  for (auto& scene : loaded_)
    if (scene->name() == name) return true;
  return false;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  Engine& engine = Engine::Current();
  Scene* scene = parent != nullptr ? parent->gameObject().scene() : engine.scenes().ActiveScene();
  return engine.world().Instantiate(original, scene, parent, std::nullopt);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  Engine& engine = Engine::Current();
  Scene* scene = parent != nullptr ? parent->gameObject().scene() : engine.scenes().ActiveScene();
  return engine.world().Instantiate(original, scene, parent, Placement{position, rotation});
}

void Destroy(GameObject& object, float delaySeconds) { object.world().Destroy(object, delaySeconds); }

void DontDestroyOnLoad(GameObject& object) {
  object.world().MakePersistent(object, Engine::Current().scenes().PersistentScene());
}

void LoadScene(std::string_view name) { Engine::Current().scenes().LoadScene(name); }

void LoadSceneAdditive(int buildIndex) { Engine::Current().scenes().LoadSceneAdditive(buildIndex); }

}  // namespace platform
