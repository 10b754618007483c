/*
 * Serves skin changes and bone-point lookups from the skeleton of a canvas graphic; when there is
 * no graphic, the helpers receive a null skeleton.
 */
#include "level/runtime/actors/graphics/UISkeletalGraphic.h"

#include "engine/skeleton/Skeleton.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

UISkeletalGraphic::UISkeletalGraphic(engine::Transform* root, engine::skeleton::SkeletonGraphic* skeletonGraphic)
    : TransformGraphic(root), skeletonGraphic_(skeletonGraphic) {
  // Read once here, so the centre stays put when the root moves later; a null root leaves the
  // default centre.
  if (root) bounds_.center = root->Position();
}

void UISkeletalGraphic::ChangeSkin(const std::string& skinName) {
  auto* owner = skeletonGraphic_.Get();
  WearSkin(owner ? owner->GetSkeleton() : nullptr, skinName);
}

std::vector<WorldPoint> UISkeletalGraphic::FindPoints(const std::string& prefix) {
  auto* graphic = skeletonGraphic_.Get();
  return BonePoints(graphic ? graphic->GetSkeleton() : nullptr, GraphicRoot(), prefix);
}

} // namespace level
