/*
 * Owns the scenes, drives the per-frame component calls and carries out destruction. Components
 * enter through Register and QueueStart, then RunStart, RunUpdate and RunLateUpdate call the ones
 * that are ready. Destroy only marks and queues an object, and FlushDestroyed later does the work
 * through the same routines that DestroyImmediate uses at once. Hooks can create, destroy or
 * unload in the middle of any of this, so the loops work on copies, weak handles or indices, and
 * list cleanup waits until no pass is running. The free functions at the end find the right
 * manager and forward to it.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Live managers, most recent last: the current one is the back.
std::vector<SceneManager*>& LiveManagers() {
  static std::vector<SceneManager*> managers;
  return managers;
}

// Hooks may keep asking for more destroys or unloads; past this many rounds the
// rest waits for the next frame instead of looping for ever.
constexpr int MaxRounds = 16;

} // namespace

// Counts how many Run passes are nested. The component lists may lose entries only when no outer
// pass is walking them by index, and the destructor keeps the count right on every way out.
class SceneManager::DispatchScope {
public:
  explicit DispatchScope(SceneManager& manager) : manager_(manager) { ++manager_.dispatchDepth_; }
  ~DispatchScope() { --manager_.dispatchDepth_; }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

private:
  SceneManager& manager_;
};

SceneManager::SceneManager() {
  scenes_.push_back(std::make_unique<Scene>(Scene::CreateKey{}, *this, std::string(PersistentSceneName)));
  persistent_ = scenes_.back().get();
  active_ = CreateScene("Main");
  // Registered last, so Current() does not return this manager before its two scenes exist.
  LiveManagers().push_back(this);
}

SceneManager::~SceneManager() {
  // Keeps CreateScene from activating scenes that hooks ask for during teardown.
  tearingDown_ = true;
  // Ordinary scenes first, so their hooks still find the persistent objects.
  for (int round = 0; round < MaxRounds && !scenes_.empty(); ++round) {
    // A copy of the order, because hooks may create or unload scenes while it is walked. Scenes
    // they add are picked up by the next round.
    std::vector<Scene*> order;
    for (const auto& scene : scenes_) {
      if (scene.get() != persistent_) order.push_back(scene.get());
    }
    if (std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == persistent_; })) {
      order.push_back(persistent_);
    }
    for (Scene* scene : order) {
      // An earlier hook may already have unloaded this scene, so the pointer is only compared, not
      // followed, until it is found in the list.
      bool owned = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
      if (owned) UnloadNow(scene);
    }
  }
  // Whatever hooks kept adding past the round limit is freed here without callbacks.
  scenes_.clear();
  pendingDestroy_.clear();
  auto& managers = LiveManagers();
  // Removed only after the hooks have run, so they can still reach this manager through Current().
  // Searching by value allows managers to be destroyed in any order.
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

SceneManager* SceneManager::Current() {
  auto& managers = LiveManagers();
  return managers.empty() ? nullptr : managers.back();
}

Scene* SceneManager::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(Scene::CreateKey{}, *this, std::move(name)));
  Scene* scene = scenes_.back().get();
  // A new scene becomes active only when there is none; otherwise the caller must use
  // SetActiveScene. Names are not checked for duplicates, and GetScene returns the earliest loaded
  // match.
  if (!active_ && !tearingDown_) active_ = scene;
  return scene;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || &scene->Manager() != this || !scene->IsLoaded()) {
    Log::Error("SetActiveScene: the scene is not loaded in this scene manager");
    return false;
  }
  if (scene == persistent_) {
    Log::Error("SetActiveScene: the persistent scene cannot be the active scene");
    return false;
  }
  active_ = scene;
  return true;
}

Scene* SceneManager::GetScene(std::string_view name) const {
  for (const auto& scene : scenes_) {
    if (scene->IsLoaded() && scene->Name() == name) return scene.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::Scenes() const {
  std::vector<Scene*> out;
  for (const auto& scene : scenes_) {
    if (scene->IsLoaded()) out.push_back(scene.get());
  }
  return out;
}

bool SceneManager::UnloadScene(Scene* scene) {
  if (!scene) return false;
  if (scene == persistent_) {
    Log::Error("UnloadScene: the persistent scene is never unloaded");
    return false;
  }
  if (&scene->Manager() != this) {
    Log::Error("UnloadScene: the scene belongs to another scene manager");
    return false;
  }
  // A scene already on its way out is refused, so a hook cannot start the same unload again.
  if (!scene->IsLoaded()) return false;
  UnloadNow(scene);
  return true;
}

void SceneManager::UnloadNow(Scene* scene) {
  // Set before any hook runs: from here on the scene can't be found by name, made active, unloaded
  // again or receive moved objects.
  scene->loaded_ = false;
  // Pick the next active scene first: objects made by OnDestroy hooks must not
  // land in the scene on its way out.
  if (active_ == scene) {
    active_ = nullptr;
    // Walks backwards to choose the newest remaining scene. With Main, A and B loaded, unloading B
    // makes A active; when only the persistent scene is left, there is no active scene.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
      if (it->get() != persistent_ && (*it)->IsLoaded()) {
        active_ = it->get();
        break;
      }
    }
  }
  // OnDestroy hooks may create new roots in this scene, so the list is read again each round.
  // Roots already being destroyed are skipped because a call further up is handling them.
  for (int round = 0; round < MaxRounds; ++round) {
    std::vector<GameObject*> roots;
    for (const auto& root : scene->roots_) {
      if (!root->beingDestroyed_) roots.push_back(root.get());
    }
    if (roots.empty()) break;
    DestroyHierarchiesNow(roots);
  }
  // Searched only now, since hooks may have added or removed scenes and shifted the positions.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
  if (it != scenes_.end()) {
    // Takes the scene off the list before it is freed, so nothing reached from its destructor
    // finds it there. It dies at the end of this block.
    std::unique_ptr<Scene> doomed = std::move(*it);
    scenes_.erase(it);
    registryHasDead_ = true;
  }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->Manager() != this) {
    Log::Error("DontDestroyOnLoad: '" + object->Name() + "' belongs to another scene manager");
    return;
  }
  Transform* transform = object->GetTransform();
  // A child has to become a root first, because MoveGameObjectToScene refuses anything with a
  // parent.
  if (transform->Parent()) transform->SetParent(nullptr, true);
  MoveGameObjectToScene(object, persistent_);
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
  if (!object || !scene) return false;
  if (object->Manager() != this || &scene->Manager() != this) {
    Log::Error("MoveGameObjectToScene: the object and the scene must belong to this scene manager");
    return false;
  }
  if (!scene->IsLoaded()) {
    Log::Error("MoveGameObjectToScene: scene '" + scene->Name() + "' is not loaded");
    return false;
  }
  Transform* transform = object->GetTransform();
  if (transform->Parent()) {
    Log::Error("MoveGameObjectToScene: '" + object->Name() + "' is not a root object");
    return false;
  }
  if (object->GetScene() == scene) return true;
  // Ownership passes through held from the old list to the new one, making the object the last
  // root there. The scene pointers of the whole hierarchy are updated after that.
  std::unique_ptr<GameObject> held = transform->TakeFromSiblings();
  scene->roots_.push_back(std::move(held));
  transform->SetSceneInHierarchy(scene);
  return true;
}

void SceneManager::Destroy(GameObject* object) {
  // Repeated requests stop here, so an object is queued once at most.
  if (!object || object->IsPendingDestroy() || object->beingDestroyed_) return;
  if (object->Manager() != this) {
    Log::Error("Destroy: '" + object->Name() + "' belongs to another scene manager");
    return;
  }
  object->MarkPendingDestroy();
  pendingDestroy_.emplace_back(object);
}

void SceneManager::Destroy(Component* component) {
  if (!component || component->IsPendingDestroy() || component->beingDestroyed_) return;
  GameObject* owner = component->Owner();
  // Compared by pointer with the owner's Transform, which has to live exactly as long as its game
  // object.
  if (owner && owner->GetTransform() == component) {
    Log::Error("Destroy: the Transform of '" + owner->Name() + "' cannot be destroyed; destroy the game object");
    return;
  }
  if (!owner || owner->Manager() != this) {
    Log::Error("Destroy: the component is not attached to an object of this scene manager");
    return;
  }
  component->MarkPendingDestroy();
  owner->ForgetLookups();
  pendingDestroy_.emplace_back(component);
}

void SceneManager::DestroyImmediate(GameObject* object) {
  if (!object) return;
  if (object->Manager() != this) {
    Log::Error("DestroyImmediate: '" + object->Name() + "' belongs to another scene manager");
    return;
  }
  // An object already queued by Destroy is accepted too. Its queued handle then reads null and
  // FlushDestroyed skips it.
  DestroyHierarchiesNow({object});
}

void SceneManager::DestroyImmediate(Component* component) {
  if (!component) return;
  GameObject* owner = component->Owner();
  if (owner && owner->GetTransform() == component) {
    Log::Error("DestroyImmediate: the Transform of '" + owner->Name() +
               "' cannot be destroyed; destroy the game object");
    return;
  }
  DestroyComponentNow(component);
}

// Destroys whole hierarchies in fixed phases: collect and mark the objects, run the hooks, null
// all handles, detach every object, then free them. Hooks see complete objects because no memory
// is released by this call before the last phase.
void SceneManager::DestroyHierarchiesNow(const std::vector<GameObject*>& roots) {
  // Weak handles, since a hook may free one of these objects through another route.
  std::vector<Ref<GameObject>> doomed;
  auto collect = [&doomed](GameObject* root) {
    std::vector<GameObject*> stack{root};
    // An explicit stack instead of recursion, so deep hierarchies do not use up the call stack.
    // Parents are listed before their children.
    while (!stack.empty()) {
      GameObject* node = stack.back();
      stack.pop_back();
      // A node already marked is not listed twice, but its children are still visited, which is
      // how newly attached ones are found.
      if (!node->beingDestroyed_) {
        node->beingDestroyed_ = true;
        node->MarkPendingDestroy();
        doomed.emplace_back(node);
      }
      const auto& children = node->GetTransform()->children_;
      // Pushed in reverse so they pop in sibling order: children A and B give A, everything under
      // A, then B.
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back(it->get());
    }
  };
  // Copies handles first, because a hook may add or remove components while the list is being
  // walked.
  auto componentsOf = [](const GameObject* object) {
    std::vector<Ref<Component>> out;
    for (const auto& component : object->components_)
      out.emplace_back(component.get());
    return out;
  };

  for (GameObject* root : roots)
    collect(root);

  // All OnDisable first, then all OnDestroy, so no OnDestroy sees a live component
  // of the hierarchy it goes with. Hooks may hang new children under a doomed
  // object; those join in the next round.
  std::size_t done = 0;
  // Each round covers only the objects added since the last one. With three objects and one child
  // attached by a hook, the first round handles 0 to 2 and the second handles 3.
  while (done < doomed.size()) {
    std::size_t end = doomed.size();
    for (std::size_t i = done; i < end; ++i) {
      if (GameObject* object = doomed[i].Get()) {
        for (const auto& ref : componentsOf(object)) {
          if (Component* component = ref.Get()) component->NotifyDisable();
        }
      }
    }
    for (std::size_t i = done; i < end; ++i) {
      if (GameObject* object = doomed[i].Get()) {
        for (const auto& ref : componentsOf(object)) {
          if (Component* component = ref.Get()) component->NotifyDestroy();
        }
      }
    }
    done = end;
    for (std::size_t i = 0; i < done; ++i) {
      if (GameObject* object = doomed[i].Get()) {
        for (const auto& child : object->GetTransform()->children_)
          collect(child.get());
      }
    }
  }

  // No hook runs from here on. Handles go null before any memory is freed.
  std::vector<GameObject*> alive;
  for (const auto& ref : doomed) {
    if (GameObject* object = ref.Get()) alive.push_back(object);
  }
  // Handles are cleared for the whole group together, so a destructor that looks at a neighbour
  // gets null, not an object about to go.
  for (GameObject* object : alive) {
    for (const auto& component : object->components_)
      component->ClearAnchor();
    object->ClearAnchor();
  }
  // Take every object out of its list before freeing any, so no free reaches an
  // object through a parent that hooks may have reordered.
  std::vector<std::unique_ptr<GameObject>> held;
  held.reserve(alive.size());
  for (GameObject* object : alive)
    held.push_back(object->GetTransform()->TakeFromSiblings());
  // Frees from the back, so objects collected later, normally the children, go before their
  // parents.
  while (!held.empty())
    held.pop_back();
  registryHasDead_ = true;
}

// Runs OnDisable and OnDestroy for one component and then frees it, checking after each hook
// whether it still exists.
void SceneManager::DestroyComponentNow(Component* component) {
  if (!component || component->beingDestroyed_) return;
  GameObject* owner = component->Owner();
  // Both marks come before the hooks, so a hook that destroys the same component again returns at
  // once.
  component->beingDestroyed_ = true;
  component->MarkPendingDestroy();
  if (owner) owner->ForgetLookups();
  Ref<Component> ref(component);
  component->NotifyDisable();
  // The hook may have destroyed the owner and this component with it; component and owner must not
  // be touched then.
  if (!ref) return;
  component->NotifyDestroy();
  if (!ref || !owner) return;
  auto& list = owner->components_;
  // Looked up after the hooks, because they may have changed the list and moved its entries.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it == list.end()) return;
  // Taken off the list before it is freed, so its destructor runs when the owner no longer lists
  // it.
  std::unique_ptr<Component> held = std::move(*it);
  list.erase(it);
  owner->ForgetLookups();
  held->ClearAnchor();
  held.reset();
  registryHasDead_ = true;
}

void SceneManager::Register(Component* component) {
  // Numbers only grow, and both lists are appended in the same order, so Start, Update and
  // LateUpdate follow registration order.
  component->registration_ = ++registrations_;
  updaters_.emplace_back(component);
  lateUpdaters_.emplace_back(component);
}

// Carries its own copy of the number, so the heap can still be ordered after the component has
// died.
struct SceneManager::StartEntry {
  std::uint64_t registration = 0;
  Ref<Component> component;
};

// Min-heap order: the earliest registered on top.
bool SceneManager::RegisteredLater(const StartEntry& a, const StartEntry& b) { return a.registration > b.registration; }

void SceneManager::QueueStart(Component& component) {
  component.queuedToStart_ = true;
  startQueue_.push_back({component.registration_, Ref<Component>(&component)});
  // push_heap sifts up the last element, so the entry must already be at the back.
  std::push_heap(startQueue_.begin(), startQueue_.end(), RegisteredLater);
}

void SceneManager::RunStart() {
  if (startQueue_.empty()) return;
  DispatchScope scope(*this);
  // In registration order, as one pass over every component would go. A Start may
  // enable or add others: those registered after the one running start in this pass,
  // those before it in the next frame's.
  std::vector<StartEntry> later;
  // Highest number started so far in this pass. If component 5 enables 3 and 8 in its Start, 8
  // still starts now, while 3 is below 5 and waits.
  std::uint64_t reached = 0;
  while (!startQueue_.empty()) {
    // Moves the smallest number to the back, where it can be taken off.
    std::pop_heap(startQueue_.begin(), startQueue_.end(), RegisteredLater);
    StartEntry entry = std::move(startQueue_.back());
    startQueue_.pop_back();
    Component* component = entry.component.Get();
    if (!component) continue;
    // Either it has started already or it was disabled again while waiting.
    if (component->started_ || !component->enableNotified_) {
      // Queued again by its next OnEnable.
      component->queuedToStart_ = false;
      continue;
    }
    // Entries held back keep queuedToStart_ set, because they return to the queue below.
    if (entry.registration < reached || !component->ReceivesFrameCalls()) {
      later.push_back(std::move(entry));
      continue;
    }
    reached = entry.registration;
    // Set before the call, so a nested pass or a new enable inside Start cannot start it twice.
    component->started_ = true;
    component->queuedToStart_ = false;
    component->Invoke(&Component::Start, "Start");
  }
  // Put back only after the loop; doing it inside would pop the same entries again without end.
  for (StartEntry& entry : later) {
    if (!entry.component) continue;
    startQueue_.push_back(std::move(entry));
    std::push_heap(startQueue_.begin(), startQueue_.end(), RegisteredLater);
  }
}

void SceneManager::RunUpdate() {
  DispatchScope scope(*this);
  // Walks by index and reads the size each time, since Update may register components and
  // reallocate the list. Destroyed components just read as null until the list is compacted.
  for (std::size_t i = 0; i < updaters_.size(); ++i) {
    Component* component = updaters_[i].Get();
    // A component that has not had its Start yet gets no Update, even if it is enabled.
    if (!component || component->skipsUpdate_ || !component->started_ || !component->ReceivesFrameCalls()) continue;
    component->Invoke(&Component::Update, "Update");
  }
  // A depth of 1 means this is the outermost pass, so erasing shifts no index that is still in
  // use.
  if (dispatchDepth_ == 1) DropIdle();
}

void SceneManager::RunLateUpdate() {
  DispatchScope scope(*this);
  // Same rules as RunUpdate, but with its own list and skip flag, so a component can leave one
  // pass and stay in the other.
  for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
    Component* component = lateUpdaters_[i].Get();
    if (!component || component->skipsLateUpdate_ || !component->started_ || !component->ReceivesFrameCalls()) {
      continue;
    }
    component->Invoke(&Component::LateUpdate, "LateUpdate");
  }
  if (dispatchDepth_ == 1) DropIdle();
}

void SceneManager::DropIdle() {
  if (!idleFound_) return;
  // The null test must come first, because the flag is read through the handle.
  std::erase_if(updaters_, [](const Ref<Component>& ref) { return !ref || ref.Get()->skipsUpdate_; });
  std::erase_if(lateUpdaters_, [](const Ref<Component>& ref) { return !ref || ref.Get()->skipsLateUpdate_; });
  idleFound_ = false;
}

void SceneManager::FlushDestroyed() {
  for (int round = 0; round < MaxRounds && !pendingDestroy_.empty(); ++round) {
    std::vector<Ref<Object>> batch;
    // Swapping leaves an empty queue for the hooks to fill. What they add is handled in the next
    // round of this same flush, up to the round limit.
    batch.swap(pendingDestroy_);
    for (const auto& ref : batch) {
      Object* object = ref.Get();
      // May already be gone, for example as the child of an object destroyed earlier in the batch.
      if (!object) continue;
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyHierarchiesNow({gameObject});
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(component);
      }
    }
  }
  // When called from inside a Run pass, dead entries stay in the lists, and the flag keeps the
  // cleanup due for a later flush.
  if (dispatchDepth_ == 0) CompactRegistry();
}

void SceneManager::CompactRegistry() {
  // Skips scanning both lists when nothing has been freed since the last cleanup.
  if (!registryHasDead_) return;
  std::erase_if(updaters_, [](const Ref<Component>& ref) { return !ref; });
  std::erase_if(lateUpdaters_, [](const Ref<Component>& ref) { return !ref; });
  registryHasDead_ = false;
}

void Destroy(GameObject* object) {
  if (!object) return;
  // Uses the object's own manager rather than the current one, so it works with several managers
  // alive.
  if (SceneManager* manager = object->Manager()) manager->Destroy(object);
}

void Destroy(Component* component) {
  if (!component) return;
  GameObject* owner = component->Owner();
  if (!owner || !owner->Manager()) {
    Log::Error("Destroy: the component is not attached to a game object");
    return;
  }
  owner->Manager()->Destroy(component);
}

void DestroyImmediate(GameObject* object) {
  if (!object) return;
  if (SceneManager* manager = object->Manager()) manager->DestroyImmediate(object);
}

void DestroyImmediate(Component* component) {
  if (!component) return;
  GameObject* owner = component->Owner();
  if (!owner || !owner->Manager()) {
    Log::Error("DestroyImmediate: the component is not attached to a game object");
    return;
  }
  owner->Manager()->DestroyImmediate(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (SceneManager* manager = object->Manager()) manager->DontDestroyOnLoad(object);
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  if (parent) {
    if (!parent->Owner()) {
      Log::Error("CreateGameObject: the parent Transform belongs to no game object");
      return nullptr;
    }
    // The parent's scene is used directly, so no active scene is needed in this case.
    return parent->Owner()->GetScene()->CreateGameObject(std::move(name), parent);
  }
  // Without a parent, the most recently created living manager decides where the object goes.
  SceneManager* manager = SceneManager::Current();
  if (!manager || !manager->ActiveScene()) {
    Log::Error("CreateGameObject: there is no active scene for '" + name + "'");
    return nullptr;
  }
  return manager->ActiveScene()->CreateGameObject(std::move(name));
}

} // namespace engine
