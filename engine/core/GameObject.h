#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Scene;
class SceneManager;
class Transform;

// A named node of a scene: a Transform (always its first component) plus an ordered
// list of components. Made by Scene::CreateGameObject; its scene (or its parent's
// Transform) owns it.
class GameObject final : public Object {
public:
  // Only a Scene can make one.
  class CreateKey {
    friend class Scene;
    CreateKey() = default;
  };
  GameObject(CreateKey, Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const {
    if (hierarchyStamp_ != stateEpoch_) RefreshHierarchyState();
    return activeInHierarchy_;
  }
  void SetActive(bool active);

  Transform* GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }
  SceneManager* Manager() const;
  // True when this object or one of its ancestors waits for a deferred destroy.
  bool IsPendingDestroyInHierarchy() const {
    if (hierarchyStamp_ != stateEpoch_) RefreshHierarchyState();
    return pendingInHierarchy_;
  }

  // Constructs T, attaches it, then runs Awake and OnEnable as far as the object's
  // state allows. Null when a hook destroyed the new component at once.
  template <class T, class... Args> T* AddComponent(Args&&... args);

  // Lookups skip components waiting for a deferred destroy, so a component removed
  // and added again in one frame is found fresh.
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  // Calls visit(Component&, T&) for each component that is a T, in order, until it
  // returns true (then true); with `withPending` those waiting for a deferred destroy
  // are visited too. For the frame's hot paths: nothing is copied, so `visit` must not
  // add or destroy components.
  template <class T, class Visit> bool VisitComponents(bool withPending, Visit&& visit) const;
  // This object, then its descendants depth first. Without `includeInactive` only
  // objects active in the hierarchy are searched.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  std::size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }

private:
  friend class Component;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  // Pre-order list of this object and its descendants; inactive subtrees are left
  // out unless `includeInactive`.
  void CollectHierarchy(std::vector<const GameObject*>& out, bool includeInactive) const;
  // This object and its ancestors, nearest first.
  void CollectAncestors(std::vector<const GameObject*>& out, bool includeInactive) const;
  // Runs SyncState for every component of the subtree, parent first.
  void SyncHierarchyState();

  // Components by type, found once and kept until the component list or a
  // component's pending destroy changes.
  struct Found {
    Component* component;
    void* typed; // the component as the looked-up type
  };
  struct TypeLookup {
    TypeKey key;
    std::vector<Found> found;
  };
  template <class T> struct WithPending {};
  template <class T, bool withPending> const std::vector<Found>& Lookup() const;
  void ForgetLookups() const { lookups_.clear(); }

  // Activity and pending destroy of the hierarchy, kept until the next change.
  static void HierarchyChanged() { ++stateEpoch_; }
  void RefreshHierarchyState() const;

  // What every frame reads first, kept together at the front.
  Transform* transform_ = nullptr; // components_.front()
  mutable std::uint64_t hierarchyStamp_ = 0;
  mutable bool activeInHierarchy_ = true;
  mutable bool pendingInHierarchy_ = false;
  bool activeSelf_ = true;
  int layer_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<TypeLookup> lookups_;
};

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs T derived from engine::Component");
  static_assert(!std::is_base_of_v<Transform, T>, "a game object has exactly one Transform, made with it");
  std::unique_ptr<T> component;
  {
    Component::OwnerScope scope(this);
    component = std::make_unique<T>(std::forward<Args>(args)...);
  }
  Ref<T> ref(component.get());
  Attach(std::move(component));
  return ref.Get();
}

// The reference is good until the next lookup of another type or change of the list.
template <class T, bool withPending> const std::vector<GameObject::Found>& GameObject::Lookup() const {
  constexpr TypeKey key = withPending ? TypeKeyOf<WithPending<T>>() : TypeKeyOf<T>();
  for (const TypeLookup& lookup : lookups_) {
    if (lookup.key == key) return lookup.found;
  }
  std::vector<Found> found;
  for (const auto& component : components_) {
    if (!withPending && component->IsPendingDestroy()) continue;
    if (auto* typed = dynamic_cast<T*>(component.get())) {
      found.push_back({component.get(), const_cast<std::remove_cv_t<T>*>(typed)});
    }
  }
  lookups_.push_back({key, std::move(found)});
  return lookups_.back().found;
}

template <class T> T* GameObject::GetComponent() const {
  const std::vector<Found>& found = Lookup<T, false>();
  return found.empty() ? nullptr : static_cast<T*>(found.front().typed);
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
  const std::vector<Found>& found = Lookup<T, false>();
  std::vector<T*> out;
  out.reserve(found.size());
  for (const Found& entry : found)
    out.push_back(static_cast<T*>(entry.typed));
  return out;
}

template <class T, class Visit> bool GameObject::VisitComponents(bool withPending, Visit&& visit) const {
  const std::vector<Found>& found = withPending ? Lookup<T, true>() : Lookup<T, false>();
  for (const Found& entry : found) {
    if (visit(*entry.component, *static_cast<T*>(entry.typed))) return true;
  }
  return false;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<const GameObject*> nodes;
  CollectHierarchy(nodes, includeInactive);
  for (const GameObject* node : nodes) {
    if (T* found = node->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<const GameObject*> nodes;
  CollectHierarchy(nodes, includeInactive);
  std::vector<T*> out;
  for (const GameObject* node : nodes) {
    for (T* found : node->GetComponents<T>())
      out.push_back(found);
  }
  return out;
}

inline bool Component::IsActiveAndEnabled() const {
  if (!enabled_ || !owner_) return false;
  if (activeStamp_ != stateEpoch_) {
    ownerActive_ = owner_->ActiveInHierarchy();
    activeStamp_ = stateEpoch_;
  }
  return ownerActive_;
}

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
  std::vector<const GameObject*> nodes;
  CollectAncestors(nodes, includeInactive);
  for (const GameObject* node : nodes) {
    if (T* found = node->GetComponent<T>()) return found;
  }
  return nullptr;
}

} // namespace engine
