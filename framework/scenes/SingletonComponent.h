#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "framework/scenes/ISingletonComponent.h"
#include "framework/scenes/SceneSingleton.h"

namespace framework {

// Base of a component of which one instance is reached from anywhere by its type:
// `class PoolManager : public SingletonComponent<PoolManager>`. An instance registers
// when it wakes and unregisters when it is destroyed; a derived component that
// overrides Awake or OnDestroy calls this base's first.
template <class T> class SingletonComponent : public engine::Component, public ISingletonComponent {
public:
  bool isSingletonObject() const override { return true; }

  // The instance, created from the auto-create template when there is one; null,
  // without a log, when there is none.
  static T* Instance() { return SceneSingleton<T>::GetSingleton(false, true); }
  static T* DoesInstanceExist() { return SceneSingleton<T>::GetSingleton(false, false); }
  // As Instance, but a missing instance is logged.
  static T* ActivateSingletonInstance() { return SceneSingleton<T>::GetSingleton(true, true); }
  static void SetSingletonAutoCreate(engine::TemplateRef singletonTemplate) {
    SceneSingleton<T>::SetSingletonAutoCreate(std::move(singletonTemplate));
  }
  template <class U> static void SetSingletonType() { SceneSingleton<T>::template SetSingletonType<U>(); }

protected:
  SingletonComponent() = default;
  // A destroy that skipped OnDestroy (a derived override that did not call it) still
  // leaves the count right.
  ~SingletonComponent() override {
    if (registered_) SceneSingleton<T>::Unregister(this);
  }

  void Awake() override {
    static_assert(std::is_base_of_v<SingletonComponent<T>, T>, "SingletonComponent<T> is derived by T itself");
    if (registered_ || !isSingletonObject()) return;
    registered_ = true;
    SceneSingleton<T>::Register(static_cast<T&>(*this));
  }

  void OnDestroy() override {
    if (!registered_) return;
    registered_ = false;
    SceneSingleton<T>::Unregister(this);
  }

private:
  bool registered_ = false;
};

} // namespace framework
