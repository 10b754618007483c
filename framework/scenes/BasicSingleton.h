#pragma once

#include <type_traits>
#include <utility>

#include "framework/scenes/ISingletonComponent.h"
#include "framework/scenes/SceneSingleton.h"

namespace framework {

// The registration shared by the singleton bases: `Base` is the component kind (a plain
// component or a state machine); `LogMissing` says whether Instance() logs an absent one.
// An instance registers when it wakes and unregisters when it is destroyed; a derived
// component that overrides Awake or OnDestroy calls this base's first.
template <class T, class Base, bool LogMissing> class BasicSingleton : public Base, public ISingletonComponent {
public:
  bool isSingletonObject() const override { return true; }

  static T* Instance() { return SceneSingleton<T>::GetSingleton(LogMissing, true); }
  static T* DoesInstanceExist() { return SceneSingleton<T>::GetSingleton(false, false); }
  // As Instance, but a missing instance is always logged.
  static T* ActivateSingletonInstance() { return SceneSingleton<T>::GetSingleton(true, true); }
  static void SetSingletonAutoCreate(engine::TemplateRef singletonTemplate) {
    SceneSingleton<T>::SetSingletonAutoCreate(std::move(singletonTemplate));
  }
  template <class U> static void SetSingletonType() { SceneSingleton<T>::template SetSingletonType<U>(); }

protected:
  BasicSingleton() = default;
  // A destroy that skipped OnDestroy (a derived override that did not call it) still
  // leaves the count right.
  ~BasicSingleton() override {
    if (registered_) SceneSingleton<T>::Unregister(this);
  }

  void Awake() override {
    static_assert(std::is_base_of_v<BasicSingleton, T>, "a singleton base is derived by T itself");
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
