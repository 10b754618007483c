#pragma once

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// A skeleton on "Graphic", built at once from the skeleton data at the row's resource path,
// with its animator. A path that names no skeleton data gives an actor without the skeleton
// (and without an animator), after an error.
class SkeletalActorBuilder final : public GraphicChildBuilder {
public:
  SkeletalActorBuilder() : GraphicChildBuilder("Spine") {}

  IActorBuilder& BuildAnimator() override;

protected:
  void MakeGraphic(engine::GameObject& graphicObject) override;
  void Forget() override;

private:
  engine::Ref<engine::skeleton::SkeletonAnimation> animation_;
};

} // namespace level
