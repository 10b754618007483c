#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace actors {

// One engine slot of an actor: the component found for it, or the kind's shared null
// engine while there is none (or once the component is destroyed). Never empty.
template <class I> class EngineSlot {
public:
  explicit EngineSlot(I& fallback) : fallback_(&fallback) {}

  // `engine` must be a component, so that its destruction is seen; anything else (or
  // null) leaves the slot on its null engine.
  void Set(I* engine) {
    auto* component = dynamic_cast<engine::Component*>(engine);
    life_ = engine::Ref<engine::Component>(component);
    engine_ = component ? engine : nullptr;
  }
  I& Get() const { return engine_ && life_ ? *engine_ : *fallback_; }
  // A component fills it.
  bool IsFilled() const { return engine_ && life_; }

private:
  I* fallback_;
  I* engine_ = nullptr;
  engine::Ref<engine::Component> life_;
};

} // namespace actors
