#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Drags the world under the finger by moving its object (a camera) the other way, every
// Update, by the average world movement of the fingers that went down outside the GUI.
// The position is kept inside the bounds when they are set (min < max on an axis).
class DragCamera : public Component {
public:
  void SetBounds(Vec2 min, Vec2 max) {
    min_ = min;
    max_ = max;
  }
  Vec2 BoundsMin() const { return min_; }
  Vec2 BoundsMax() const { return max_; }

protected:
  void Update() override;

private:
  Vec2 min_{};
  Vec2 max_{};
};

} // namespace engine
