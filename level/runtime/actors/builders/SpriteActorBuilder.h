#pragma once

#include "level/runtime/actors/builders/ActorBuilder.h"

namespace level {

// A sprite renderer on "Graphic" showing the sprite at the row's resource path (nothing when
// the path names no sprite). Exactly the row "Mock" also gets a mock animator.
class SpriteActorBuilder final : public GraphicChildBuilder {
public:
  static constexpr const char* MockRowId = "Mock";

  SpriteActorBuilder() : GraphicChildBuilder("Sprite") {}

  IActorBuilder& BuildAnimator() override;

protected:
  void MakeGraphic(engine::GameObject& graphicObject) override;
};

} // namespace level
