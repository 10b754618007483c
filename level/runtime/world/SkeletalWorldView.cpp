/*
 * Answers lookups of named points from the bones of a skeleton and registers the view as a
 * template component. Each lookup goes through CurrentSkeleton, which asks WorldRenderer again, so
 * a renderer set later or data loaded later is seen by the next lookup. Bone positions are worked
 * out against Root(), the view's own transform. With no renderer there is no skeleton, and a
 * single lookup ends as a missing point.
 */
#include "level/runtime/world/SkeletalWorldView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

SkeletalWorldView::SkeletalWorldView() : root_(GetTransform()) {}

void SkeletalWorldView::SetName(const std::string& worldName) {
  if (engine::GameObject* object = Owner()) object->SetName(worldName);
}

engine::skeleton::SkeletonAnimation* SkeletalWorldView::WorldRenderer() const {
  if (auto* renderer = worldRenderer_.Get()) return renderer;
  return GetComponent<engine::skeleton::SkeletonAnimation>();
}

// Null when there is no renderer, so callers must be ready for it.
const engine::skeleton::Skeleton* SkeletalWorldView::CurrentSkeleton() const {
  auto* renderer = WorldRenderer();
  return renderer ? renderer->GetSkeleton() : nullptr;
}

void SkeletalWorldView::LoadRenderData(std::shared_ptr<engine::skeleton::SkeletonDataAsset> renderData) {
  auto* renderer = WorldRenderer();
  if (renderer == nullptr) {
    engine::Log::Error("SkeletalWorldView has no skeleton to load data into");
    return;
  }
  renderer->SetSkeletonDataAsset(std::move(renderData));
  // Setting the asset comes first because this call builds the skeleton from it; points returned
  // earlier are not updated.
  renderer->Initialize(true);
}

WorldPoint SkeletalWorldView::FindPoint(const std::string& pointName) const {
  WorldPoint point = WorldPoint::NullValue();
  if (FindBonePoint(CurrentSkeleton(), Root(), pointName, point)) return point;
  engine::Log::Error("Point not found: " + pointName);
  return WorldPoint::NullValue();
}

std::vector<WorldPoint> SkeletalWorldView::FindPoints(const std::string& prefix) const {
  return BonePoints(CurrentSkeleton(), Root(), prefix);
}

// Silent on a miss, unlike FindPoint, so it suits probing for optional points.
bool SkeletalWorldView::HasPoint(const std::string& pointName) const {
  const engine::skeleton::Skeleton* skeleton = CurrentSkeleton();
  return skeleton != nullptr && skeleton->FindBone(pointName) != nullptr;
}

void RegisterSkeletalWorldView() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  if (registry.Contains("SkeletalWorldView")) return;
  registry.Register<SkeletalWorldView>(
      "SkeletalWorldView", [](SkeletalWorldView& view, engine::ComponentFields& fields) {
        engine::Ref<engine::GameObject> renderer;
        // With the field absent, or naming an object without a skeleton, WorldRenderer falls back
        // to the component on the view's own object.
        if (fields.Read("worldRenderer", renderer) && renderer)
          view.SetWorldRenderer(renderer->GetComponent<engine::skeleton::SkeletonAnimation>());
      });
}

} // namespace level
