#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/animators/AnimDebugger.h"

namespace level {

// Stands in for animations on prototype actors: it shows the asked name on a label that
// floats above the actor. Nothing plays, every animation lasts 0 s.
class MockAnimator : public IAnimator {
public:
  static constexpr const char* LabelTemplatePath = "Prototype/AnimDebugger";

  explicit MockAnimator(engine::Transform* actorTransform) : actorTransform_(actorTransform) {}

  std::string CurrentAnimationName() override { return {}; }
  // The first call spawns the label, one unit above the actor's local scale y; every call
  // shows the name. The label stays when the actor goes (it is a debugging aid).
  void PlayAnimation(const std::string& animationName, bool loop) override;
  void Refresh() override {}
  float GetDuration(const std::string&) override { return 0; }

  AnimDebugger* Label() const { return label_.Get(); }

private:
  engine::Ref<engine::Transform> actorTransform_;
  engine::Ref<AnimDebugger> label_;
  bool spawned_ = false;
};

} // namespace level
