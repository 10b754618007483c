#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "level/runtime/actors/ActorParts.h"

namespace level {

// A skeleton in the world. Masking works two ways that do not meet: AllowMask sets the
// stencil test of the renderer's shared materials (so every skeleton drawn with them
// follows), SetMaskMode the renderer's own mask interaction. Alpha is left alone.
class SkeletalGraphic : public IGraphic {
public:
  // Unmasks the shared materials, whoever else draws with them.
  SkeletalGraphic(engine::Transform* root, engine::skeleton::SkeletonAnimation* animation,
                  engine::skeleton::SkeletonRenderer* renderer);

  engine::Transform* GraphicRoot() override { return root_.Get(); }
  Bounds GetBounds() override;
  void SetSortingOrder(int order) override;
  void SetSortingLayer(const std::string& layerName) override;
  // The skin by name, then the slots back to their setup pose; the animator's Refresh
  // shows the running animation in it.
  void ChangeSkin(const std::string& skinName) override;
  void AllowMask(bool allow) override;
  void SetMaskMode(MaskMode mode) override;
  void SetAlpha(float) override {}
  std::vector<WorldPoint> FindPoints(const std::string& prefix) override;
  // Every vertex of the current mesh inside the view.
  bool IsFullyVisible(const engine::Camera* camera) override;

  engine::skeleton::SkeletonAnimation* Animation() const { return animation_.Get(); }
  engine::skeleton::SkeletonRenderer* Renderer() const { return renderer_.Get(); }

private:
  engine::Ref<engine::Transform> root_;
  engine::Ref<engine::skeleton::SkeletonAnimation> animation_;
  engine::Ref<engine::skeleton::SkeletonRenderer> renderer_;
};

} // namespace level
