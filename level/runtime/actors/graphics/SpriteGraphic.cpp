/*
 * Forwards graphic calls to one sprite renderer, fetching it anew each time so that a renderer
 * that has gone turns setters into no-ops. Position for the bounds comes from the root, but size
 * and visibility come from the renderer, which may sit on another transform.
 */
#include "level/runtime/actors/graphics/SpriteGraphic.h"

#include "engine/core/Log.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

SpriteGraphic::SpriteGraphic(engine::Transform* root, engine::SpriteRenderer* renderer)
    : root_(root), renderer_(renderer) {}

Bounds SpriteGraphic::GetBounds() {
  engine::SpriteRenderer* renderer = renderer_.Get();
  engine::Transform* root = root_.Get();
  if (renderer == nullptr || root == nullptr) return {};
  const Bounds drawn = BoundsOfRect(renderer->WorldBounds(), renderer->GetTransform()->Position().z);
  // The extents become the new size: a sprite drawn 4 by 2 gives a box 2 by 1 around the root.
  return Bounds{root->Position(), drawn.Extents()};
}

void SpriteGraphic::SetSortingOrder(int order) {
  if (auto* renderer = renderer_.Get()) renderer->SetSortingOrder(order);
}

int SpriteGraphic::GetSortingOrder() const {
  auto* renderer = renderer_.Get();
  return renderer ? renderer->SortingOrder() : 0;
}

void SpriteGraphic::SetSortingLayer(const std::string& layerName) {
  if (auto* renderer = renderer_.Get()) renderer->SetSortingLayerName(layerName);
}

void SpriteGraphic::ChangeSkin(const std::string&) { engine::Log::Info("Sprite Graphic does not have skin"); }

void SpriteGraphic::AllowMask(bool allow) {
  if (auto* renderer = renderer_.Get()) renderer->SetMaskInteraction(AllowedMaskInteraction(allow));
}

// Writes the same renderer setting as AllowMask, so whichever of the two was called last decides.
void SpriteGraphic::SetMaskMode(MaskMode mode) {
  if (auto* renderer = renderer_.Get()) renderer->SetMaskInteraction(MaskInteractionOf(mode));
}

void SpriteGraphic::SetAlpha(float alpha) {
  if (auto* renderer = renderer_.Get()) renderer->SetColor(WithAlpha(renderer->GetColor(), alpha));
}

// Uses the full drawn rectangle, not the halved GetBounds, and accepts a sprite that only crosses
// the edge of the view.
bool SpriteGraphic::IsFullyVisible(const engine::Camera* camera) {
  engine::SpriteRenderer* renderer = renderer_.Get();
  if (camera == nullptr || renderer == nullptr) return false;
  return ViewFrustum(*camera).Touches(BoundsOfRect(renderer->WorldBounds(), renderer->GetTransform()->Position().z));
}

} // namespace level
