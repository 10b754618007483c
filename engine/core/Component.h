#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a game object with the engine's lifecycle:
//   Awake      once, when its object is first active in the hierarchy (even if disabled)
//   OnEnable   each time it becomes enabled on an object active in the hierarchy
//   Start      once, at the next frame's start step, before its first Update
//   Update / LateUpdate   every frame while enabled and active, after Start
//   OnDisable  each time that stops (and before OnDestroy when it was live)
//   OnDestroy  once, when destroyed, only if Awake ran
// Components are made by GameObject::AddComponent; Owner() is already valid in the
// constructor. Exceptions thrown by a hook are logged and do not stop the frame.
class Component : public Object {
public:
  ~Component() override;

  GameObject* Owner() const { return owner_; }
  Transform* GetTransform() const { return transform_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Shorthand for Owner()->GetComponent<T>() (defined in GameObject.h).
  template <class T> T* GetComponent() const;

protected:
  Component();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

private:
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;

  // Lets AddComponent hand the owner to the constructor being run.
  class OwnerScope {
  public:
    explicit OwnerScope(GameObject* owner);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

  private:
    GameObject* previous_;
  };

  // Overridable like the hooks above. The defaults mark the component so the frame
  // steps stop calling them; private, so that no override can call them and be
  // taken for one that does nothing.
  virtual void Update();
  virtual void LateUpdate();

  using Hook = void (Component::*)();
  void Invoke(Hook hook, const char* hookName);

  // Brings Awake/OnEnable/OnDisable in line with the current enabled and active
  // state. Safe to call at any time; it only acts on a change.
  void SyncState();
  void NotifyDisable();
  void NotifyDestroy();
  // Live for the frame steps: OnEnable ran and nothing asked for its destruction.
  bool ReceivesFrameCalls() const;

  GameObject* owner_;
  // The owner's Transform, which outlives every other component of the object; kept
  // here so the frame's walks reach it without going through the object.
  Transform* transform_;
  // The owner's ActiveInHierarchy as of the hierarchy state `activeStamp_`, so the
  // frame's checks stay within the component.
  mutable std::uint64_t activeStamp_ = 0;
  mutable bool ownerActive_ = false;
  bool enabled_ = true;
  bool attached_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool destroyNotified_ = false;
  bool queuedToStart_ = false;
  bool skipsUpdate_ = false;
  bool skipsLateUpdate_ = false;
  // Order of registration with the scene manager; 0 for a Transform, which has no
  // frame steps.
  std::uint64_t registration_ = 0;
};

} // namespace engine

// The GetComponent shorthand needs the full GameObject.
#include "engine/core/GameObject.h"
