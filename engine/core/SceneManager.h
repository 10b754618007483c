#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

// The loaded scenes and the component frame steps. It starts with an active scene
// ("Main") and the persistent scene that survives every unload. The most recently
// constructed live manager is the current one, which the free functions below use
// when they have no object to go by.
//
// Destroying a game object takes its whole hierarchy: first OnDisable of every live
// component, the object's own before its children's (parent first, in sibling and
// component order), then OnDestroy in the same order, then the memory.
class SceneManager {
public:
  static constexpr std::string_view PersistentSceneName = "DontDestroyOnLoad";

  SceneManager();
  // Destroys every object of every scene with their OnDisable/OnDestroy.
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager* Current();

  Scene* CreateScene(std::string name);
  // The scene new objects go to. The persistent scene cannot be active.
  bool SetActiveScene(Scene* scene);
  Scene* ActiveScene() const { return active_; }
  Scene* PersistentScene() const { return persistent_; }
  // The first loaded scene with this name.
  Scene* GetScene(std::string_view name) const;
  std::vector<Scene*> Scenes() const;
  // Destroys all the scene's objects at once, then the scene. When it was active,
  // the most recently created remaining scene becomes active (or none).
  bool UnloadScene(Scene* scene);

  // Moves the object to the persistent scene as a root; a child is detached from
  // its parent first, keeping its world pose.
  void DontDestroyOnLoad(GameObject* object);
  // Moves a root object and its hierarchy to another scene of this manager.
  bool MoveGameObjectToScene(GameObject* object, Scene* scene);

  // Deferred to FlushDestroyed: marked pending at once, still readable until then.
  // Repeating a destroy is harmless. A Transform goes only with its object.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once, detaching from the hierarchy first.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);

  // Frame steps, in frame order. RunStart starts components that are live and have
  // not started; RunUpdate and RunLateUpdate reach only started ones, in creation
  // order. A component added during Update starts in the next frame.
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  // End of frame: carries out the deferred destroys, including those requested by
  // the OnDestroy hooks it runs.
  void FlushDestroyed();
  std::size_t PendingDestroyCount() const { return pendingDestroy_.size(); }

private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class Transform;

  class DispatchScope;
  struct StartEntry;
  static bool RegisteredLater(const StartEntry& a, const StartEntry& b);

  void Register(Component* component);
  // Start candidates, queued at their OnEnable.
  void QueueStart(Component& component);
  // Drops from the update lists the components whose Update or LateUpdate is the
  // empty default.
  void DropIdle();
  void DestroyHierarchiesNow(const std::vector<GameObject*>& roots);
  void DestroyComponentNow(Component* component);
  void UnloadNow(Scene* scene);
  void CompactRegistry();

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  // The components that take part in the frame steps, in creation order, less those
  // found to do nothing in that step.
  std::vector<Ref<Component>> updaters_;
  std::vector<Ref<Component>> lateUpdaters_;
  // Enabled components that have not started, as a heap by registration.
  std::vector<StartEntry> startQueue_;
  std::uint64_t registrations_ = 0;
  bool idleFound_ = false;
  std::vector<Ref<Object>> pendingDestroy_;
  int dispatchDepth_ = 0;
  bool registryHasDead_ = false;
  bool tearingDown_ = false;
};

// Shorthands. Destroys go to the object's own manager; creation to the current
// manager's active scene.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
template <class T> void Destroy(const Ref<T>& ref) {
  if (T* object = ref.Get()) Destroy(object);
}
template <class T> void DestroyImmediate(const Ref<T>& ref) {
  if (T* object = ref.Get()) DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object);
// Null (logged) when there is no current manager or it has no active scene.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

} // namespace engine
