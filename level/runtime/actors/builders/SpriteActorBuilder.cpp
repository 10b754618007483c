/*
 * Puts a sprite renderer on the graphic object, shows the first sprite found at the resource path
 * and wraps the renderer in a SpriteGraphic.
 */
#include "level/runtime/actors/builders/SpriteActorBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteLoading.h"
#include "engine/render/SpriteRenderer.h"
#include "level/runtime/actors/animators/MockAnimator.h"
#include "level/runtime/actors/graphics/SpriteGraphic.h"

namespace level {

void SpriteActorBuilder::MakeGraphic(engine::GameObject& graphicObject) {
  auto* renderer = graphicObject.AddComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) return;
  // Paths go through the resource root's checks, which refuse anything outside it.
  const auto sprites = engine::LoadSpritesAt(ResourcePath());
  if (sprites.empty())
    engine::Log::Warning("Actor " + Actor()->Id() + ": no sprite at \"" + ResourcePath() + "\"");
  else
    renderer->SetSprite(sprites.front());
  // Set even when no sprite was found, so order, mask and colour calls still reach the empty
  // renderer.
  Actor()->SetGraphic(std::make_shared<SpriteGraphic>(graphicObject.GetTransform(), renderer));
}

// The mock animator gets the actor's own transform, not the graphic object's, and does not depend
// on MakeGraphic having succeeded.
IActorBuilder& SpriteActorBuilder::BuildAnimator() {
  if (Actor() && Data() && Data()->Id() == MockRowId)
    Actor()->SetAnimator(std::make_shared<MockAnimator>(ActorTransform()));
  return *this;
}

} // namespace level
