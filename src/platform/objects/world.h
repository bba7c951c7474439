#pragma once
// The world: every scene object, live or template, and the life cycle of their components.
// Offers: bringing new objects to life (creation and enable steps in execution order, then
// before-first-frame before their first step), copies of templates with references remapped,
// deferred destruction at once or after a delay in scaled game time, activation changes, the
// physics-step, frame and contact steps.
// Destructions are queued and applied at fixed points of the frame, never inside a handler, so
// both bodies of a contact see it; a batch runs every disable step, then every destruction step,
// and only then frees the objects, so handles between them stay valid during those steps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"

namespace platform {

class Clock;
class RoutineScheduler;
class Scene;

struct Placement {
  Vector3 position;
  Quaternion rotation;
};

class World {
 public:
  World(const Clock& clock, RoutineScheduler& routines);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject& CreateObject(std::string name, Scene* scene, bool isTemplate);

  // Runs creation and enable steps for every dormant object of the scene, in execution order.
  void BringSceneToLife(Scene& scene);

  // A deep copy of `source` and its children. With a parent, the copy keeps the source's local
  // placement under it; with a placement, it is put there in the world.
  GameObject& Instantiate(const GameObject& source, Scene* scene, Transform* parent,
                          std::optional<Placement> placement);

  void Destroy(GameObject& object, float delaySeconds);
  // Destroys every object of the scene that does not survive loads.
  void DestroyScene(Scene& scene);
  void SetActive(GameObject& object, bool value);
  void SetEnabled(Component& component, bool value);
  void ActivateComponent(Component& component) { Activate({&component}); }
  void MakePersistent(GameObject& object, Scene& persistentScene);

  // Frame-loop steps.
  void RunPendingStarts();
  void PhysicsStep();
  void DeliverContact(GameObject& self, const Contact& contact);
  void FrameStep();
  void ApplyDestructions();

  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  RoutineScheduler& routines() { return routines_; }

 private:
  struct PendingDestroy {
    Handle<GameObject> object;
    double due;
  };

  void BringToLife(const std::vector<GameObject*>& newObjects);
  void Activate(std::vector<Component*> components);
  void Deactivate(GameObject& root);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  GameObject& CopyTree(const GameObject& source, Scene* scene, class CloneContext& context,
                       std::vector<GameObject*>& copies);
  void DestroyBatch(std::vector<GameObject*> roots);
  void Free(GameObject& object);
  static void SortByExecutionOrder(std::vector<Component*>& components);
  bool Steppable(const Behaviour& behaviour) const;
  void MergeAddedBehaviours();
  template <class Step>
  void StepBehaviours(Step step);

  const Clock& clock_;
  RoutineScheduler& routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Handle<Behaviour>> behaviours_;  // stepping order: execution order, then age
  std::vector<Handle<Behaviour>> addedBehaviours_;
  std::vector<Handle<Behaviour>> pendingStarts_;
  std::vector<PendingDestroy> pendingDestroys_;
  bool behavioursDirty_ = false;
  uint64_t nextSequence_ = 0;
};

}  // namespace platform
