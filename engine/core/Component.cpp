/*
 * Works out which lifecycle hooks a component is owed and calls them. SyncState compares what the
 * component has already been told (awoken_, enableNotified_) with its present state and runs only
 * the hooks that are missing, so it can be called again after a change of either side. The hooks
 * it runs go through Invoke, which turns exceptions into log lines. The owner reaches the
 * constructor through a file-level pointer that OwnerScope sets.
 */
#include "engine/core/Component.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
GameObject* constructingOwner = nullptr;
} // namespace

// Scopes nest: when a component's constructor adds a component to another object, the destructor
// puts the first owner back.
Component::OwnerScope::OwnerScope(GameObject* owner) : previous_(constructingOwner) { constructingOwner = owner; }
Component::OwnerScope::~OwnerScope() { constructingOwner = previous_; }

Component::Component() : owner_(constructingOwner), transform_(owner_ ? owner_->GetTransform() : nullptr) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (owner_ && owner_->GetTransform() == this) {
    Log::Error("A Transform cannot be disabled");
    return;
  }
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncState();
}

void Component::Update() {
  skipsUpdate_ = true;
  if (SceneManager* manager = owner_ ? owner_->Manager() : nullptr) manager->idleFound_ = true;
}

void Component::LateUpdate() {
  skipsLateUpdate_ = true;
  if (SceneManager* manager = owner_ ? owner_->Manager() : nullptr) manager->idleFound_ = true;
}

void Component::Invoke(Hook hook, const char* hookName) {
  // Taken before the call: the hook may destroy this component.
  const char* type = typeid(*this).name();
  try {
    (this->*hook)();
  } catch (const std::exception& e) {
    Log::Error(Demangle(type) + "." + hookName + " threw: " + e.what());
  } catch (...) {
    Log::Error(Demangle(type) + "." + hookName + " threw a non-standard exception");
  }
}

void Component::SyncState() {
  if (!attached_ || !owner_) return;
  // Nothing that waits for destruction comes (back) to life.
  auto mayActivate = [this] {
    return !IsPendingDestroy() && !beingDestroyed_ && !owner_->IsPendingDestroyInHierarchy() &&
           !owner_->beingDestroyed_;
  };
  // Awake may destroy this component, so self is tested before another member is read.
  Ref<Component> self(this);
  if (!awoken_ && owner_->ActiveInHierarchy() && mayActivate()) {
    // Set before the hook, so a SyncState triggered from inside Awake cannot run it twice.
    awoken_ = true;
    Invoke(&Component::Awake, "Awake");
    if (!self) return;
  }
  // Read after Awake, which may have called SetEnabled(false); live is then false and OnEnable is
  // skipped.
  bool live = awoken_ && enabled_ && owner_->ActiveInHierarchy();
  if (live && !enableNotified_ && mayActivate()) {
    enableNotified_ = true;
    if (registration_ && !started_ && !queuedToStart_) {
      if (SceneManager* manager = owner_->Manager()) manager->QueueStart(*this);
    }
    Invoke(&Component::OnEnable, "OnEnable");
  } else if (!live && enableNotified_) {
    enableNotified_ = false;
    Invoke(&Component::OnDisable, "OnDisable");
  }
}

void Component::NotifyDisable() {
  if (!enableNotified_) return;
  enableNotified_ = false;
  Invoke(&Component::OnDisable, "OnDisable");
}

void Component::NotifyDestroy() {
  if (!awoken_ || destroyNotified_) return;
  destroyNotified_ = true;
  Invoke(&Component::OnDestroy, "OnDestroy");
}

bool Component::ReceivesFrameCalls() const {
  return enableNotified_ && !IsPendingDestroy() && !beingDestroyed_ && !owner_->IsPendingDestroyInHierarchy();
}

} // namespace engine
