#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace actors {

// A weak reference to something behind an engine interface. A component reads as null once
// it is destroyed; anything else (the shared null engines) is taken to outlive the holder.
template <class I> class InterfaceRef {
public:
  InterfaceRef() = default;
  InterfaceRef(I* target) : target_(target) {
    if (auto* component = dynamic_cast<engine::Component*>(target)) {
      life_ = component;
      tracked_ = true;
    }
  }

  I* Get() const { return target_ && (!tracked_ || life_) ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  I* operator->() const { return Get(); }
  // Identity of what was given, alive or not.
  bool Is(const I* target) const { return target_ == target; }

private:
  I* target_ = nullptr;
  engine::Ref<engine::Component> life_;
  bool tracked_ = false;
};

} // namespace actors
