#pragma once

#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "framework/scenes/ISingletonComponent.h"
#include "framework/state/TypeNames.h"

namespace framework {

// The one live instance of a component type T, found in the loaded scenes when it is
// first asked for and cached. The state is per T and lives for the process.
//
// An instance gets a one-time start-up call of its public `OnSingletonStart()` when it
// has one: the first instance registered or found after the count of instances was 0.
template <class T> class SceneSingleton {
  static_assert(std::is_base_of_v<engine::Component, T>, "scene singletons are components");

public:
  static T* GetSingleton(bool throwErrorIfNotFound, bool autoCreate) {
    Data& data = State();
    if (T* cached = Live(data.instance.Get())) return cached;
    if (T* found = Search()) {
      SendStartup(*found);
      data.instance = found;
      return found;
    }
    if (autoCreate && data.autoCreate) {
      if (engine::GameObject* created = engine::Templates::Instantiate(data.autoCreate)) {
        created->SetName(data.autoCreate->Name());
      }
      // The new instance registered itself when it woke, unless it is inactive.
      if (T* cached = Live(data.instance.Get())) return cached;
      if (T* found = Search()) {
        SendStartup(*found);
        data.instance = found;
        return found;
      }
      engine::Log::Error("Auto created object does not have component " + data.typeName);
      return nullptr;
    }
    if (throwErrorIfNotFound) engine::Log::Error("No singleton component " + data.typeName + " found in the scene.");
    return nullptr;
  }

  // Called by the instance when it wakes.
  static void Register(T& instance) {
    Data& data = State();
    ++data.globalInstanceCount;
    if (data.globalInstanceCount == 1) {
      data.instance = &instance;
    } else {
      engine::Log::Info("There is more than one instance of singleton component " + ShortTypeName(typeid(T)) +
                        " in the scene.");
    }
    SendStartup(instance);
  }

  // Called by the instance when it is destroyed. Identity only: the instance may be
  // half torn down.
  static void Unregister(const engine::Object* instance) {
    Data& data = State();
    if (data.globalInstanceCount > 0) --data.globalInstanceCount;
    if (data.globalInstanceCount == 0 || static_cast<const engine::Object*>(data.instance.Get()) == instance) {
      data.instance.Reset();
    }
    if (data.globalInstanceCount == 0) data.startupSent = false;
  }

  // Search for U (derived from T, or T itself) instead of T.
  template <class U> static void SetSingletonType() {
    static_assert(std::is_base_of_v<T, U>, "the searched type must be a T");
    Data& data = State();
    data.search = &FindAll<U>;
    data.typeName = ShortTypeName(typeid(U));
  }

  // The template that the activating lookups instantiate when no instance exists; one
  // whose instance must outlast scene changes moves it to the persistent scene as it
  // builds it. Null for none.
  static void SetSingletonAutoCreate(engine::TemplateRef singletonTemplate) {
    State().autoCreate = std::move(singletonTemplate);
  }

  static int GlobalInstanceCount() { return State().globalInstanceCount; }

  // For tests: back to the state of a fresh process.
  static void ResetForTests() { State() = Data(); }

private:
  struct Data {
    engine::Ref<T> instance;
    std::vector<T*> (*search)() = &FindAll<T>;
    std::string typeName = ShortTypeName(typeid(T));
    engine::TemplateRef autoCreate;
    int globalInstanceCount = 0;
    bool startupSent = false;
  };

  static Data& State() {
    static Data data;
    return data;
  }

  // Destroyed, or waiting for its deferred destroy: gone for the singleton as for every
  // other lookup by type.
  static T* Live(T* instance) {
    if (!instance || instance->IsPendingDestroy()) return nullptr;
    if (instance->Owner() && instance->Owner()->IsPendingDestroyInHierarchy()) return nullptr;
    return instance;
  }

  // The components of type U on the active objects of every loaded scene, the
  // persistent one included, in scene and hierarchy order.
  template <class U> static std::vector<T*> FindAll() {
    std::vector<T*> out;
    engine::SceneManager* manager = engine::SceneManager::Current();
    if (!manager) return out;
    for (engine::Scene* scene : manager->Scenes()) {
      for (engine::GameObject* root : scene->RootObjects()) {
        for (U* found : root->GetComponentsInChildren<U>())
          out.push_back(found);
      }
    }
    return out;
  }

  static T* Search() {
    for (T* candidate : State().search()) {
      if (!Live(candidate)) continue;
      if (IsSingletonObject(*candidate)) return candidate;
    }
    return nullptr;
  }

  static bool IsSingletonObject(T& candidate) {
    if constexpr (std::is_base_of_v<ISingletonComponent, T>) {
      return candidate.isSingletonObject();
    } else {
      auto* singleton = dynamic_cast<ISingletonComponent*>(&candidate);
      return !singleton || singleton->isSingletonObject();
    }
  }

  static void SendStartup(T& instance) {
    Data& data = State();
    if (data.startupSent) return;
    data.startupSent = true;
    if constexpr (requires { instance.OnSingletonStart(); }) instance.OnSingletonStart();
  }
};

} // namespace framework
