#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/templates/Template.h"
#include "framework/ServiceLocator.h"

namespace framework {

// The one way scene objects made from templates come and go. Only templates given to
// Preload are recycled: a despawned instance of one is deactivated and parked for the
// next spawn of that template, keeping its components and their state. Any other
// spawn makes a new object, and despawning such an object destroys it.
class IPoolService : public IService {
public:
  // Prepares a pool of `amount` inactive instances; nothing happens when the template
  // has a pool already.
  virtual void Preload(const engine::TemplateRef& prefab, int amount) = 0;
  // An active instance at the world origin with no rotation.
  virtual engine::GameObject* Spawn(const engine::TemplateRef& prefab) = 0;
  // An active instance at a world position and rotation. A pooled one stays under the
  // pool's root until the caller moves it; a new one is a scene root.
  virtual engine::GameObject* Spawn(const engine::TemplateRef& prefab, engine::Vec3 position,
                                    engine::Quat rotation) = 0;
  // The T of a spawned instance; null (logged, the instance despawned) when it has none.
  template <class T> T* Spawn(const engine::TemplateRef& prefab) { return ComponentOf<T>(Spawn(prefab)); }
  template <class T> T* Spawn(const engine::TemplateRef& prefab, engine::Vec3 position, engine::Quat rotation) {
    return ComponentOf<T>(Spawn(prefab, position, rotation));
  }
  // Spawned at the origin, then placed under `parent` at local position zero.
  engine::GameObject* Spawn(const engine::TemplateRef& prefab, engine::Transform* parent) {
    engine::GameObject* instance = Spawn(prefab);
    if (instance && parent) instance->GetTransform()->SetParent(parent, false);
    return instance;
  }
  template <class T> T* Spawn(const engine::TemplateRef& prefab, engine::Transform* parent) {
    return ComponentOf<T>(Spawn(prefab, parent));
  }
  // Parks an instance a pool handed out; destroys (at the end of the frame) any other
  // object. Despawning an instance that is already parked does nothing.
  virtual void Despawn(engine::GameObject* instance) = 0;
  void Despawn(const engine::Ref<engine::GameObject>& instance) {
    if (engine::GameObject* live = instance.Get()) Despawn(live);
  }
  // Forgets every template's pool. Instances handed out still go back to their old
  // pools when despawned; later spawns make new objects until preloaded again.
  virtual void Reset() = 0;

private:
  template <class T> T* ComponentOf(engine::GameObject* instance) {
    if (!instance) return nullptr;
    if (T* component = instance->GetComponent<T>()) return component;
    LogMissingComponent(*instance, engine::TypeName<T>());
    // Nobody could hand back an instance they never received.
    Despawn(instance);
    return nullptr;
  }
  static void LogMissingComponent(const engine::GameObject& instance, const std::string& typeName);
};

} // namespace framework
