/*
 * Keeps a list of the enabled masks and turns each into four screen corners with a sorting range.
 * Enabling adds a mask and disabling or destroying it removes it, so the raw pointers in the list
 * do not outlive their masks.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
// Created on first use, so it does not depend on the order in which statics of different files are
// initialised.
std::vector<SpriteMask*>& Registry() {
  static std::vector<SpriteMask*> masks;
  return masks;
}
int LayerIndex(const std::string& name) { return SortingLayers::Find(name).value_or(SortingLayers::DefaultIndex()); }
} // namespace

SpriteMask::~SpriteMask() { std::erase(Registry(), this); }

void SpriteMask::OnEnable() {
  auto& masks = Registry();
  // The search keeps a mask from being listed, and so collected, twice.
  if (std::find(masks.begin(), masks.end(), this) == masks.end()) masks.push_back(this);
}

void SpriteMask::OnDisable() { std::erase(Registry(), this); }

const std::vector<SpriteMask*>& SpriteMask::ActiveMasks() { return Registry(); }

void SpriteMask::SetFrontSortingLayerName(std::string_view name) {
  // Storing the name of the index found, not the text passed in, keeps the field on the layer the
  // lookup settled on.
  frontLayer_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

void SpriteMask::SetBackSortingLayerName(std::string_view name) {
  backLayer_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

RectF SpriteMask::LocalBounds() const {
  if (sprite_) return sprite_->LocalBounds();
  // Size {2, 1} gives {-1, -0.5, 2, 1}.
  return {-size_.x / 2, -size_.y / 2, size_.x, size_.y};
}

MaskShape SpriteMask::ShapeOnScreen(const Camera& camera) const {
  const RectF r = LocalBounds();
  const Mat4& m = GetTransform()->LocalToWorldMatrix();
  // Corners run round the rectangle from the bottom left; each is transformed on its own, so a
  // rotated mask keeps its shape.
  const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  MaskShape shape;
  for (int i = 0; i < 4; ++i)
    shape.corners[i] = camera.WorldToScreenPoint(m.MultiplyPoint({local[i].x, local[i].y, 0})).xy();
  shape.customRange = customRange_;
  // Layers are stored by name and looked up on each call, so the index follows the current layer
  // list.
  shape.frontLayer = LayerIndex(frontLayer_);
  shape.frontOrder = frontOrder_;
  shape.backLayer = LayerIndex(backLayer_);
  shape.backOrder = backOrder_;
  return shape;
}

void SpriteMask::CollectShapes(const Camera& camera, std::vector<MaskShape>& out) {
  for (const SpriteMask* mask : Registry()) {
    if (mask->IsActiveAndEnabled()) out.push_back(mask->ShapeOnScreen(camera));
  }
}

} // namespace engine
