#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/templates/ComponentFields.h"

namespace engine {

// Component type names of template data mapped to what adds such a component to an
// object and applies its authored fields. Any module registers its own components at
// start-up (render, UI, game folders alike); the engine knows none of them in advance.
// Main thread only.
class ComponentRegistry {
public:
  // Adds the component to `object` and applies `fields`; null when it could not.
  using Factory = std::function<Component*(GameObject& object, ComponentFields& fields)>;
  // Applies authored fields to a component just added.
  template <class T> using ApplyFields = std::function<void(T& component, ComponentFields& fields)>;

  // The registry templates use unless told otherwise.
  static ComponentRegistry& Global();

  // A second registration of a name replaces the first, with a warning.
  void Register(std::string name, Factory factory);
  // For default-constructible components.
  template <class T> void Register(std::string name, ApplyFields<T> apply = {});

  bool Unregister(std::string_view name);
  bool Contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  // Null for an unknown name.
  const Factory* Find(std::string_view name) const;
  // In name order.
  std::vector<std::string> Names() const;

private:
  std::map<std::string, Factory, std::less<>> factories_;
};

template <class T> void ComponentRegistry::Register(std::string name, ApplyFields<T> apply) {
  static_assert(std::is_base_of_v<Component, T>, "registered types are components");
  static_assert(std::is_default_constructible_v<T>, "use the Factory form for components with constructor arguments");
  Register(std::move(name), [apply = std::move(apply)](GameObject& object, ComponentFields& fields) -> Component* {
    T* component = object.AddComponent<T>();
    if (component && apply) apply(*component, fields);
    return component;
  });
}

// RegisterComponent<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, ComponentFields& f) {...})
// in the global registry.
template <class T> void RegisterComponent(std::string name, ComponentRegistry::ApplyFields<T> applyFields = {}) {
  ComponentRegistry::Global().Register<T>(std::move(name), std::move(applyFields));
}

} // namespace engine
