/*
 * Turns masking on or off for the sprites under the aim's root; the UI image is left as it is.
 * Renderers are looked up on each call, so sprites added since the last call are included.
 */
#include "level/runtime/actors/graphics/AimGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

void AimGraphic::AllowMask(bool allow) {
  engine::Transform* root = GraphicRoot();
  if (root == nullptr) return;
  for (engine::SpriteRenderer* renderer : root->Owner()->GetComponentsInChildren<engine::SpriteRenderer>())
    renderer->SetMaskInteraction(AllowedMaskInteraction(allow));
}

} // namespace level
