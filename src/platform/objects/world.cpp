/*
 * Owns the game objects and drives them through their life: dormant, alive, destroying, freed.
 * Creation and copying add objects, and Activate runs the create and enable steps of their
 * components, queueing behaviours for a later start. Frame and physics steps then visit started
 * behaviours in execution order. Destruction is queued, and ApplyDestructions frees whole subtrees
 * in batches after their disable and destroy steps. Because a step may create or destroy things,
 * several loops that call out to components go through handles rather than plain pointers.
 */
#include "platform/objects/world.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "platform/objects/clone.h"
#include "platform/objects/routine.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"

namespace platform {
namespace {
constexpr double kDueSlack = 1e-6;
// Handlers may destroy more objects while a batch is applied; this bounds the follow-up rounds.
constexpr int kMaxDestroyRounds = 64;
}  // namespace

World::World(const Clock& clock, RoutineScheduler& routines) : clock_(clock), routines_(routines) {}

World::~World() {
  // Shutting down: run the destruction steps of everything still standing, like an unload.
  std::vector<GameObject*> roots;
  for (auto& object : objects_)
    if (object->transform().parent() == nullptr) roots.push_back(object.get());
  DestroyBatch(std::move(roots));
}

GameObject& World::CreateObject(std::string name, Scene* scene, bool isTemplate) {
  auto object = std::make_unique<GameObject>(*this, std::move(name), scene, isTemplate);
  GameObject& created = *object;
  created.worldIndex_ = objects_.size();
  created.sequence_ = nextSequence_++;
  objects_.push_back(std::move(object));
  if (!isTemplate && scene != nullptr && scene->IsAlive()) created.state_ = GameObject::State::Alive;
  return created;
}

void World::BringSceneToLife(Scene& scene) {
  std::vector<GameObject*> dormant;
  for (auto& object : objects_)
    if (object->scene_ == &scene && !object->isTemplate_ && object->state_ == GameObject::State::Dormant)
      dormant.push_back(object.get());
  // Free moves the last object into the gap it leaves, so list order is not creation order; the
  // sequence number restores it.
  std::sort(dormant.begin(), dormant.end(), [](auto* a, auto* b) { return a->sequence_ < b->sequence_; });
  BringToLife(dormant);
}

void World::BringToLife(const std::vector<GameObject*>& newObjects) {
  std::vector<Component*> components;
  // All objects are marked alive before any step runs, so a creation step finds the others alive,
  // and the components of the whole group are sorted together.
  for (GameObject* object : newObjects) {
    object->state_ = GameObject::State::Alive;
    for (auto& component : object->components_) components.push_back(component.get());
  }
  Activate(std::move(components));
}

void World::SortByExecutionOrder(std::vector<Component*>& components) {
  std::stable_sort(components.begin(), components.end(),
                   [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
}

// A component on an inactive object is skipped and gets its creation step when the object is
// turned on. A disabled one on an active object is created, but its enable step waits for
// SetEnabled. The flags are set before each call out, so a nested Activate does not repeat a step.
void World::Activate(std::vector<Component*> components) {
  SortByExecutionOrder(components);
  std::vector<Handle<Component>> handles(components.begin(), components.end());
  for (auto& handle : handles) {
    Component* component = handle.Get();
    if (component == nullptr) continue;
    GameObject& owner = component->gameObject();
    if (owner.state_ != GameObject::State::Alive || !owner.activeInHierarchy()) continue;
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!component->created_) {
      component->created_ = true;
      if (behaviour != nullptr) addedBehaviours_.push_back(behaviour);
      component->OnCreate();
    }
    // A creation step may have destroyed its own object: it then gets no further steps.
    if (handle.Get() == nullptr || owner.state_ != GameObject::State::Alive) continue;
    if (component->enabled_ && !component->enableRan_ && owner.activeInHierarchy()) {
      component->enableRan_ = true;
      component->OnEnable();
      // Turning a behaviour off and on before its start queues it twice; RunPendingStarts skips
      // the second by started_.
      if (behaviour != nullptr && !behaviour->started_ && handle.Get() != nullptr) pendingStarts_.push_back(behaviour);
    }
  }
}

// Pairs each OnEnable with one OnDisable through enableRan_. Routines are stopped for disabled
// behaviours as well, since SetEnabled does not stop them itself.
void World::Deactivate(GameObject& object) {
  for (auto& component : object.components_) {
    if (component->enableRan_) {
      component->enableRan_ = false;
      component->OnDisable();
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) routines_.StopAll(*behaviour);
  }
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void World::SetActive(GameObject& object, bool value) {
  if (object.activeSelf_ == value) return;
  if (object.state_ != GameObject::State::Alive) {
    // Only the flag is kept for an object that is not alive; Activate takes it into account once
    // the object comes to life.
    object.activeSelf_ = value;
    return;
  }
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<bool> before;
  // The states before and after are compared per object, because a child that is off itself, or
  // below one that is, does not change with the parent and must get no steps.
  for (GameObject* o : subtree) before.push_back(o->activeInHierarchy());
  object.activeSelf_ = value;
  std::vector<Component*> turnedOn;
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    bool after = subtree[i]->activeInHierarchy();
    if (before[i] && !after) Deactivate(*subtree[i]);
    if (!before[i] && after)
      for (auto& component : subtree[i]->components_) turnedOn.push_back(component.get());
  }
  if (!turnedOn.empty()) Activate(std::move(turnedOn));
}

void World::SetEnabled(Component& component, bool value) {
  if (component.enabled_ == value) return;
  component.enabled_ = value;
  GameObject& owner = component.gameObject();
  if (owner.state_ != GameObject::State::Alive || !owner.activeInHierarchy()) return;
  if (value) {
    Activate({&component});
  } else if (component.enableRan_) {
    component.enableRan_ = false;
    component.OnDisable();
  }
}

void World::MakePersistent(GameObject& object, Scene& persistentScene) {
  if (object.transform().parent() != nullptr) return;  // only whole trees can outlive a load
  object.persistent_ = true;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole tree changes scene, so none of these objects points to a scene that the next load
  // frees.
  for (GameObject* o : subtree) o->scene_ = &persistentScene;
}

GameObject& World::CopyTree(const GameObject& source, Scene* scene, CloneContext& context,
                            std::vector<GameObject*>& copies) {
  auto object = std::make_unique<GameObject>(*this, source.name, scene, false);
  GameObject& copy = *object;
  copy.worldIndex_ = objects_.size();
  copy.sequence_ = nextSequence_++;
  objects_.push_back(std::move(object));
  copies.push_back(&copy);
  copy.tag = source.tag;
  copy.activeSelf_ = source.activeSelf_;
  copy.transform().localPosition = source.transform().localPosition;
  copy.transform().localRotation = source.transform().localRotation;
  copy.transform().localScale = source.transform().localScale;
  // Ids are paired as the tree is walked, so the context has the pairs of the whole copy before
  // Instantiate calls Finish.
  context.Map(source.Id(), copy.Id());
  for (const auto& component : source.components_) {
    std::unique_ptr<Component> cloned = component->clone_(*component);
    context.Map(component->Id(), cloned->Id());
    copy.Attach(std::move(cloned));
  }
  for (Transform* child : source.transform().children()) {
    GameObject& childCopy = CopyTree(child->gameObject(), scene, context, copies);
    // The local values are already copied; keeping the world position would alter them.
    childCopy.transform().SetParent(&copy.transform(), false);
  }
  return copy;
}

GameObject& World::Instantiate(const GameObject& source, Scene* scene, Transform* parent,
                               std::optional<Placement> placement) {
  std::vector<GameObject*> copies;
  GameObject* root;
  {
    CloneContext context;
    root = &CopyTree(source, scene, context, copies);
    context.Finish();
  }
  // Parent first, then placement, since the placement is in world space. Both come before
  // BringToLife, so creation steps see the final position.
  if (parent != nullptr) root->transform().SetParent(parent, false);
  if (placement) {
    root->transform().SetPosition(placement->position);
    root->transform().SetRotation(placement->rotation);
  }
  // If the parent or scene is not alive, or there is neither, the copies are not brought to life
  // here.
  bool alive = parent != nullptr ? parent->gameObject().IsAlive() : (scene != nullptr && scene->IsAlive());
  if (alive) BringToLife(copies);
  return *root;
}

// Without a delay the request is due at minus infinity, so at any clock time. A delayed object
// stays alive until scaled time reaches its moment: asked at time 10 with a delay of 2, it goes at
// 12.
void World::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds <= 0) {
    if (object.state_ == GameObject::State::Alive) object.state_ = GameObject::State::Destroying;
    pendingDestroys_.push_back({Handle<GameObject>(&object), -std::numeric_limits<double>::infinity()});
  } else {
    pendingDestroys_.push_back({Handle<GameObject>(&object), clock_.time() + delaySeconds});
  }
}

void World::DestroyScene(Scene& scene) {
  std::vector<GameObject*> roots;
  for (auto& object : objects_)
    if (object->scene_ == &scene && object->transform().parent() == nullptr && !object->persistent_)
      roots.push_back(object.get());
  DestroyBatch(std::move(roots));
}

void World::ApplyDestructions() {
  // Each round takes the due requests, and those added by destruction steps fall to the next
  // round. What remains after the last round stays queued for the next call.
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    std::vector<GameObject*> due;
    std::vector<PendingDestroy> later;
    for (auto& pending : pendingDestroys_) {
      if (pending.due <= clock_.time() + kDueSlack) {
        if (GameObject* object = pending.object.Get()) due.push_back(object);
      } else {
        later.push_back(pending);
      }
    }
    // Replaced before the batch runs, so that requests made by its steps join the new list and are
    // not lost.
    pendingDestroys_ = std::move(later);
    if (due.empty()) return;
    DestroyBatch(std::move(due));
  }
}

void World::DestroyBatch(std::vector<GameObject*> roots) {
  // Whole subtrees, each object once, even when a root lies below another root.
  std::unordered_set<GameObject*> seen;
  std::vector<GameObject*> batch;
  for (GameObject* root : roots) {
    std::vector<GameObject*> subtree;
    CollectSubtree(*root, subtree);
    for (GameObject* o : subtree)
      if (seen.insert(o).second) batch.push_back(o);
  }
  if (batch.empty()) return;
  std::vector<Handle<GameObject>> handles(batch.begin(), batch.end());
  // Three passes: all are marked, then all disabled, then all given their destroy steps, so a
  // destroy step runs after the disable steps of the whole batch and before this function frees
  // any of it.
  for (GameObject* o : batch) o->state_ = GameObject::State::Destroying;
  for (GameObject* o : batch) Deactivate(*o);
  for (GameObject* o : batch)
    for (auto& component : o->components_)
      if (component->created_) {
        // Components that were never created get no OnDestroy; clearing the flag first keeps it to
        // one call.
        component->created_ = false;
        component->OnDestroy();
      }
  // Free only what still exists and belongs to the batch; detach the trees from what stays.
  for (auto& handle : handles) {
    GameObject* o = handle.Get();
    if (o == nullptr) continue;
    Deactivate(*o);  // routines started by destruction steps stop too
    if (Transform* parent = o->transform().parent(); parent != nullptr && !seen.count(&parent->gameObject()))
      o->transform().SetParent(nullptr, true);
  }
  // A separate loop, because the one above reads each object's parent, which must not be freed
  // yet.
  for (auto& handle : handles) {
    GameObject* o = handle.Get();
    if (o == nullptr) continue;
    o->transform().parent_ = nullptr;
    o->transform().children_.clear();
    Free(*o);
  }
}

void World::Free(GameObject& object) {
  behavioursDirty_ = true;
  std::size_t index = object.worldIndex_;
  // Held until the end of the function, so the object is destroyed when the list is whole again.
  // With five objects, freeing index 1 moves the object at 4 there and sets its index to 1.
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
  }
  objects_.pop_back();
}

void World::MergeAddedBehaviours() {
  if (addedBehaviours_.empty() && !behavioursDirty_) return;
  // Dead handles go first, because the sort below dereferences what is left. Equal orders keep the
  // order in which the behaviours were added.
  std::erase_if(behaviours_, [](const Handle<Behaviour>& b) { return !b.Alive(); });
  for (auto& b : addedBehaviours_)
    if (b.Alive()) behaviours_.push_back(b);
  addedBehaviours_.clear();
  std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Handle<Behaviour>& a, const Handle<Behaviour>& b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  behavioursDirty_ = false;
}

bool World::Steppable(const Behaviour& behaviour) const {
  const GameObject& owner = behaviour.gameObject();
  return owner.state_ == GameObject::State::Alive && behaviour.created_ && behaviour.enabled_ &&
         owner.activeInHierarchy();
}

void World::RunPendingStarts() {
  // Starts queued by a start step run in this same call. A behaviour that cannot step now is
  // dropped, and Activate queues it again when it is next enabled or turned on.
  while (!pendingStarts_.empty()) {
    auto starting = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& handle : starting) {
      Behaviour* behaviour = handle.Get();
      if (behaviour == nullptr || behaviour->started_ || !Steppable(*behaviour)) continue;
      behaviour->started_ = true;
      behaviour->OnStart();
    }
  }
}

template <class Step>
void World::StepBehaviours(Step step) {
  MergeAddedBehaviours();
  const std::size_t count = behaviours_.size();  // those added meanwhile wait for the next step
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i].Get();
    if (behaviour != nullptr && behaviour->started_ && Steppable(*behaviour)) step(*behaviour);
  }
}

void World::PhysicsStep() {
  StepBehaviours([](Behaviour& b) { b.OnPhysicsStep(); });
}

void World::FrameStep() {
  StepBehaviours([](Behaviour& b) { b.OnFrame(); });
}

void World::DeliverContact(GameObject& self, const Contact& contact) {
  if (self.state_ == GameObject::State::Dormant || !self.activeInHierarchy()) return;
  // Objects already marked for destruction still hear the contacts of this step.
  std::vector<Handle<Behaviour>> receivers;
  for (auto& component : self.components_)
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->created_ && behaviour->enabled_)
      receivers.emplace_back(behaviour);
  // An earlier receiver may have freed this one, hence the handle. Being disabled by it does not
  // stop the contact, as enabled_ was read above.
  for (auto& receiver : receivers)
    if (Behaviour* behaviour = receiver.Get()) behaviour->OnContact(contact);
}

}  // namespace platform
