#pragma once

#include "engine/core/Component.h"
#include "engine/templates/ComponentFields.h"
#include "engine/tween/Ease.h"

namespace screens {

// An endless wobble that draws the eye to a button: a few swings, a rest, again.
class Shake : public engine::Component {
public:
  // Replaces any wobble (any tween aimed at this object) with a new one.
  void DoShake();

  float Angle() const { return angle_; }
  float Duration() const { return duration_; }
  int Loop() const { return loop_; }
  void Set(float angle, float duration, engine::Ease ease, int loop);

  // "angle" (degrees), "duration" (seconds), "ease" (a name), "loop".
  static void ReadFields(Shake& shake, engine::ComponentFields& fields);

private:
  float angle_ = 10;
  float duration_ = 0.1f;
  engine::Ease ease_ = engine::Ease::Linear;
  int loop_ = 4;
};

} // namespace screens
