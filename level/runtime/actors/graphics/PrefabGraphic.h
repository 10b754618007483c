#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/graphics/SpriteGraphic.h"

namespace level {

// Every sprite of a template instance, taken once when made: the active sprite renderers of
// the root and its descendants in hierarchy order, each as a sprite graphic on its own
// transform. Sorting orders are added to each sprite's own, so the sprites keep their
// order among themselves.
class PrefabGraphic : public IGraphic {
public:
  explicit PrefabGraphic(engine::Transform* root);

  engine::Transform* GraphicRoot() override { return root_.Get(); }
  // A box on the root, half the size of one that holds a unit box at the root and every
  // sprite's bounds.
  Bounds GetBounds() override;
  void SetSortingOrder(int order) override;
  void SetSortingLayer(const std::string& layerName) override;
  void ChangeSkin(const std::string& skinName) override;
  void AllowMask(bool allow) override;
  void SetMaskMode(MaskMode mode) override;
  void SetAlpha(float alpha) override;
  std::vector<WorldPoint> FindPoints(const std::string& prefix) override;
  // Every sprite visible; true without sprites.
  bool IsFullyVisible(const engine::Camera* camera) override;

  const std::vector<SpriteGraphic>& Sprites() const { return sprites_; }

private:
  engine::Ref<engine::Transform> root_;
  std::vector<SpriteGraphic> sprites_;
};

} // namespace level
