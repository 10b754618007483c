#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// One dot of a dot pair: an invisible touch circle that reports the finger going down on it.
class DotConnector : public engine::Component {
public:
  int PairId() const { return pairId_; }
  bool Start() const { return start_; }
  engine::Vec3 Position() const { return GetTransform()->Position(); }
  bool Selectable() const;

  // Adds the touch circle (the engine's default size) and a selection that ends when the
  // finger lifts.
  void BuildDot(int pairId, bool start);
  // The dot can no longer be selected.
  void Complete();

  engine::Event<DotConnector&> OnSelected;

private:
  int pairId_ = 0;
  bool start_ = false;
  engine::Ref<engine::CircleCollider2D> collider_;
  engine::Subscription selected_;
};

} // namespace level::mechanics
