/*
 * Builds an endless rotation about z from two nested sequences: an inner one that swings between
 * the two angles, and an outer one that adds the return to upright, the rest and the tilt back.
 */
#include "screens/common/Shake.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace screens {

void Shake::Set(float angle, float duration, engine::Ease ease, int loop) {
  angle_ = angle;
  duration_ = duration;
  ease_ = ease;
  loop_ = loop;
}

void Shake::DoShake() {
  const engine::TweenTarget self(Owner());
  // The outer sequence below takes this same target, so a repeated call ends the earlier wobble
  // instead of running beside it.
  engine::TweenManager::Kill(self);
  engine::Transform* transform = GetTransform();
  transform->SetLocalEulerAngles({0, 0, -angle_});

  engine::Sequence swing = engine::Sequence::Create();
  // Each loop goes from -angle to +angle and back. With the defaults that is 4 * (0.1 + 0.1) = 0.8
  // s, ending at -angle.
  swing.Append(engine::DOLocalRotate(transform, {0, 0, angle_}, duration_).SetEase(ease_))
      .Append(engine::DOLocalRotate(transform, {0, 0, -angle_}, duration_).SetEase(ease_))
      .SetLoops(loop_, engine::LoopType::Yoyo);

  engine::Sequence cycle = engine::Sequence::Create();
  // The last leg returns to -angle, where the next swing starts, so the repeat has no jump. By
  // default a cycle lasts 0.8 + 0.05 + 1 + 0.05 = 1.9 s.
  cycle.Append(swing)
      .Append(engine::DOLocalRotate(transform, {0, 0, 0}, duration_ * 0.5f).SetEase(ease_))
      .AppendInterval(1.0f)
      .Append(engine::DOLocalRotate(transform, {0, 0, -angle_}, duration_ * 0.5f).SetEase(ease_))
      .SetLoops(-1)
      .SetTarget(self);
}

void Shake::ReadFields(Shake& shake, engine::ComponentFields& fields) {
  fields.Read("angle", shake.angle_);
  fields.Read("duration", shake.duration_);
  std::string ease;
  if (fields.Read("ease", ease)) shake.ease_ = engine::EaseFromName(ease);
  fields.Read("loop", shake.loop_);
}

} // namespace screens
