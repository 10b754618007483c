#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every Ref to it. The object clears `object` when it
// is really destroyed, so a Ref held across frames reads as null afterwards.
struct ObjectAnchor {
  Object* object = nullptr;
};

// Base of everything with an engine lifetime (game objects, components).
class Object {
public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique and increasing in creation order; never reused within a run.
  std::int64_t InstanceId() const { return instanceId_; }
  // Set as soon as a destroy is requested; the object stays usable until it is
  // really destroyed at the end of the frame. For a game object this is its own
  // flag only: children of a pending object report false.
  bool IsPendingDestroy() const { return pendingDestroy_; }

  const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor_; }

  // Moves on whenever any object's activity, parent or pending destroy changes: what
  // is worked out from the hierarchy holds while it stays the same.
  static std::uint64_t HierarchyStamp() { return stateEpoch_; }

protected:
  Object();

private:
  friend class SceneManager;
  friend class GameObject;
  friend class Component;
  friend class Scene;

  void MarkPendingDestroy() {
    pendingDestroy_ = true;
    ++stateEpoch_;
  }
  void ClearAnchor() { anchor_->object = nullptr; }

  // Moves on whenever an object's activity, parent or pending destroy changes, so
  // state derived from the hierarchy can be kept until then.
  static inline std::uint64_t stateEpoch_ = 1;

  std::shared_ptr<ObjectAnchor> anchor_;
  std::int64_t instanceId_;
  bool pendingDestroy_ = false;
  // Set while its OnDisable/OnDestroy run and its memory is about to go; stops a
  // second destroy from starting over the first.
  bool beingDestroyed_ = false;
};

// Weak handle to an Object: Get() is null once the object is destroyed.
template <class T> class Ref {
  static_assert(std::is_base_of_v<Object, std::remove_cv_t<T>>, "Ref<T> needs T derived from engine::Object");

public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : anchor_(object ? object->Anchor() : nullptr), ptr_(object) {}

  // Upcasts. The pointer is taken from a live source only, so a dead handle never
  // converts a dangling pointer.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : anchor_(other.anchor_), ptr_(other.Get()) {}

  T* Get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // Dynamic downcast or cross-cast; null when the object is gone or is no U.
  template <class U> Ref<U> Cast() const { return Ref<U>(dynamic_cast<U*>(Get())); }

  void Reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }

  // Identity of the live objects: every destroyed handle equals null.
  template <class U> bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(const T* object) const { return Get() == object; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
  template <class U> friend class Ref;

  std::shared_ptr<ObjectAnchor> anchor_;
  T* ptr_ = nullptr;
};

} // namespace engine
