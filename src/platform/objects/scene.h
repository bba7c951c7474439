#pragma once
// Scenes and the scene list.
// Offers: scenes built by builder functions registered in list order; loading by name as the
// only scene (every object is destroyed, with its destruction steps, except the objects that
// survive loads) and by list position in addition. Loads take effect at the end of the frame.
// The free functions below are what behaviours call: copies of templates, destruction, survival.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/game_object.h"

namespace platform {

class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool IsAlive() const { return alive_; }

  // A root object; while the scene is being built it comes to life with the rest of the load.
  GameObject& CreateObject(std::string objectName);
  // A stored object tree outside the live scene, from which copies are made.
  GameObject& CreateTemplate(std::string objectName);

 private:
  friend class SceneManager;
  World& world_;
  std::string name_;
  int buildIndex_;
  bool alive_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Appends a scene to the list; its position is the number of scenes registered before it.
  void Register(std::string name, SceneBuilder builder);
  std::size_t SceneCount() const { return list_.size(); }

  void LoadScene(std::string_view name);
  void LoadSceneAdditive(int buildIndex);
  // Runs the loads asked for this frame, in order (the end of the frame).
  void ApplyPendingLoads();

  // Where copies without a parent go: the last scene loaded by name.
  Scene* ActiveScene() const { return active_; }
  Scene& PersistentScene() { return *persistent_; }
  std::vector<const Scene*> LoadedScenes() const;
  bool IsLoaded(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingLoad {
    int buildIndex;
    bool additive;
  };
  std::optional<int> IndexOf(std::string_view name) const;
  void Load(const PendingLoad& load);

  World& world_;
  std::vector<Entry> list_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::deque<PendingLoad> pending_;
};

// Copies of templates (or of live objects). Without a parent the copy goes to the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Destruction takes effect after the current physics step's contacts or at the end of the frame;
// with a delay, once that much scaled game time has passed.
void Destroy(GameObject& object, float delaySeconds = 0);
// The object (a root) survives every later scene load.
void DontDestroyOnLoad(GameObject& object);
// Loads at the end of the frame: by name as the only scene, by list position in addition.
void LoadScene(std::string_view name);
void LoadSceneAdditive(int buildIndex);

}  // namespace platform
