#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/templates/ComponentFields.h"

namespace engine {

// A component that a template names by the path of the object carrying it. Components are
// applied parents first and in list order, so the named one may not exist yet when the
// field is read: the object is kept, and the component is looked up on it at the first
// Get (a missing one is warned about once). A component given in code wins.
template <class T> class AuthoredComponent {
public:
  // True when the field was there.
  bool Read(ComponentFields& fields, std::string_view key) {
    Ref<GameObject> object;
    if (!fields.Read(key, object)) return false;
    object_ = object;
    key_ = std::string(key);
    resolved_ = false;
    return true;
  }
  void Set(T* component) {
    component_ = component;
    resolved_ = true;
  }
  T* Get() {
    if (!resolved_ && object_) {
      resolved_ = true;
      component_ = object_->GetComponent<T>();
      if (!component_) {
        Log::Warning("\"" + key_ + "\" names " + object_->Name() + ", which has no " + TypeName<T>());
      }
    }
    return component_.Get();
  }
  // What is there without looking it up.
  T* Peek() const { return component_.Get(); }
  bool IsNamed() const { return static_cast<bool>(object_); }

private:
  Ref<GameObject> object_;
  Ref<T> component_;
  std::string key_;
  bool resolved_ = false;
};

} // namespace engine
