#pragma once

#include <type_traits>

#include "framework/scenes/ISingletonComponent.h"
#include "framework/scenes/SceneSingleton.h"
#include "framework/state/MachineBehaviour.h"

namespace framework {

// A state machine of which one instance is reached by its type; registers as
// SingletonComponent does. Its Instance logs a missing instance.
template <class T> class SingletonMachineBehaviour : public MachineBehaviour, public ISingletonComponent {
public:
  bool isSingletonObject() const override { return true; }

  static T* Instance() { return SceneSingleton<T>::GetSingleton(true, true); }
  static T* DoesInstanceExist() { return SceneSingleton<T>::GetSingleton(false, false); }
  static T* ActivateSingletonInstance() { return SceneSingleton<T>::GetSingleton(true, true); }
  static void SetSingletonAutoCreate(engine::TemplateRef singletonTemplate) {
    SceneSingleton<T>::SetSingletonAutoCreate(std::move(singletonTemplate));
  }
  template <class U> static void SetSingletonType() { SceneSingleton<T>::template SetSingletonType<U>(); }

protected:
  SingletonMachineBehaviour() = default;
  ~SingletonMachineBehaviour() override {
    if (registered_) SceneSingleton<T>::Unregister(this);
  }

  void Awake() override {
    static_assert(std::is_base_of_v<SingletonMachineBehaviour<T>, T>,
                  "SingletonMachineBehaviour<T> is derived by T itself");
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
