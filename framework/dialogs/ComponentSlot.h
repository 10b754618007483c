#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"

namespace framework {

// A component a dialog refers to by the object that carries it. Templates apply a
// parent's fields before its children's components exist, so the object is kept and
// its component looked up on first use.
template <class T> class ComponentSlot {
public:
  void Set(T* component) {
    component_ = component;
    object_ = component ? component->Owner() : nullptr;
  }
  void SetObject(engine::GameObject* object) {
    object_ = object;
    component_.Reset();
  }
  // Reads a slash path field; false (and unchanged) when absent or of the wrong kind.
  bool Read(engine::ComponentFields& fields, std::string_view key) {
    engine::Ref<engine::GameObject> object;
    if (!fields.Read(key, object)) return false;
    SetObject(object.Get());
    return true;
  }

  // Null when unset, gone, or the object has no T.
  T* Get() const {
    if (T* component = component_.Get()) return component;
    engine::GameObject* object = object_.Get();
    if (!object) return nullptr;
    component_ = object->GetComponent<T>();
    return component_.Get();
  }

private:
  engine::Ref<engine::GameObject> object_;
  mutable engine::Ref<T> component_;
};

} // namespace framework
