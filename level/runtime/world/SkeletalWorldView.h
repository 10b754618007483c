#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "level/runtime/world/IWorldView.h"

namespace level {

// A world view whose points are the bones of one skeleton, seen through the view's own
// transform (which is also the root).
class SkeletalWorldView : public engine::Component, public IWorldView {
public:
  SkeletalWorldView();

  engine::Transform* Root() const override { return root_.Get(); }
  void SetName(const std::string& worldName) override;
  // NullValue, with the error "Point not found: " + name, when the skeleton has no such bone.
  WorldPoint FindPoint(const std::string& pointName) const override;
  // In the skeleton's bone order.
  std::vector<WorldPoint> FindPoints(const std::string& prefix) const override;
  bool HasPoint(const std::string& pointName) const override;

  // The skeleton the points come from: the one set, else the one on the view's object.
  engine::skeleton::SkeletonAnimation* WorldRenderer() const;
  void SetWorldRenderer(engine::skeleton::SkeletonAnimation* renderer) { worldRenderer_ = renderer; }
  // Gives the skeleton new data and builds it again from that data.
  void LoadRenderData(std::shared_ptr<engine::skeleton::SkeletonDataAsset> renderData);

private:
  const engine::skeleton::Skeleton* CurrentSkeleton() const;

  engine::Ref<engine::skeleton::SkeletonAnimation> worldRenderer_;
  engine::Ref<engine::Transform> root_;
};

// Registers "SkeletalWorldView" (field "worldRenderer": object path of the skeleton's
// object) with the template registry. Safe to call again.
void RegisterSkeletalWorldView();

} // namespace level
