/*
 * Fans each graphic call out to a list of sprite graphics gathered in the constructor. The list is
 * not refreshed, so renderers added to the instance later are not driven from here.
 */
#include "level/runtime/actors/graphics/PrefabGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace level {

PrefabGraphic::PrefabGraphic(engine::Transform* root) : root_(root) {
  if (root == nullptr) return;
  for (engine::SpriteRenderer* renderer : root->Owner()->GetComponentsInChildren<engine::SpriteRenderer>())
    sprites_.emplace_back(renderer->GetTransform(), renderer);
}

Bounds PrefabGraphic::GetBounds() {
  engine::Transform* root = root_.Get();
  if (root == nullptr) return {};
  // Starting from a unit box keeps the result from being empty when there are no sprites.
  Bounds box{root->Position(), engine::Vec3::One()};
  for (SpriteGraphic& sprite : sprites_)
    box.Encapsulate(sprite.GetBounds());
  // Extents are passed where a size is expected, which halves the box, and the centre returns to
  // the root. A box spanning x -0.5 to 4 around a root at 0 comes back 2.25 wide, centred on 0.
  return Bounds{root->Position(), box.Extents()};
}

void PrefabGraphic::SetSortingOrder(int order) {
  // Sprites at 0 and 2 given order 10 become 10 and 12. The sum is stored in the renderers, so a
  // further call adds to 10 and 12, not to 0 and 2.
  for (SpriteGraphic& sprite : sprites_)
    sprite.SetSortingOrder(order + sprite.GetSortingOrder());
}

void PrefabGraphic::SetSortingLayer(const std::string& layerName) {
  for (SpriteGraphic& sprite : sprites_)
    sprite.SetSortingLayer(layerName);
}

void PrefabGraphic::ChangeSkin(const std::string& skinName) {
  for (SpriteGraphic& sprite : sprites_)
    sprite.ChangeSkin(skinName);
}

void PrefabGraphic::AllowMask(bool allow) {
  for (SpriteGraphic& sprite : sprites_)
    sprite.AllowMask(allow);
}

void PrefabGraphic::SetMaskMode(MaskMode mode) {
  for (SpriteGraphic& sprite : sprites_)
    sprite.SetMaskMode(mode);
}

void PrefabGraphic::SetAlpha(float alpha) {
  for (SpriteGraphic& sprite : sprites_)
    sprite.SetAlpha(alpha);
}

std::vector<WorldPoint> PrefabGraphic::FindPoints(const std::string& prefix) {
  std::vector<WorldPoint> points;
  for (SpriteGraphic& sprite : sprites_) {
    std::vector<WorldPoint> found = sprite.FindPoints(prefix);
    points.insert(points.end(), found.begin(), found.end());
  }
  return points;
}

bool PrefabGraphic::IsFullyVisible(const engine::Camera* camera) {
  for (SpriteGraphic& sprite : sprites_)
    if (!sprite.IsFullyVisible(camera)) return false;
  return true;
}

} // namespace level
