#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"

namespace level {

// A skeleton drawn by a canvas: skins and bone points; its bounds are fixed when made.
class UISkeletalGraphic : public TransformGraphic {
public:
  // The bounds: a box of size zero where the root is now.
  UISkeletalGraphic(engine::Transform* root, engine::skeleton::SkeletonGraphic* skeletonGraphic);

  Bounds GetBounds() override { return bounds_; }
  void ChangeSkin(const std::string& skinName) override;
  std::vector<WorldPoint> FindPoints(const std::string& prefix) override;

  engine::skeleton::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic_.Get(); }

private:
  engine::Ref<engine::skeleton::SkeletonGraphic> skeletonGraphic_;
  Bounds bounds_;
};

} // namespace level
