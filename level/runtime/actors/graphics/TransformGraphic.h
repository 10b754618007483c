#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "level/runtime/actors/ActorParts.h"

namespace level {

// Only a root: every other operation does nothing, the bounds are the zero box and it is
// never fully visible. The graphics that act on a few operations only start from it.
class TransformGraphic : public IGraphic {
public:
  explicit TransformGraphic(engine::Transform* root) : root_(root) {}

  engine::Transform* GraphicRoot() override { return root_.Get(); }
  Bounds GetBounds() override { return {}; }
  void SetSortingOrder(int) override {}
  void SetSortingLayer(const std::string&) override {}
  void ChangeSkin(const std::string&) override {}
  void AllowMask(bool) override {}
  void SetMaskMode(MaskMode) override {}
  void SetAlpha(float) override {}
  std::vector<WorldPoint> FindPoints(const std::string&) override { return {}; }
  bool IsFullyVisible(const engine::Camera*) override { return false; }

private:
  engine::Ref<engine::Transform> root_;
};

} // namespace level
