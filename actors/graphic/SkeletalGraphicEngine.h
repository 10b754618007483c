#pragma once

#include <memory>

#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/templates/AuthoredComponent.h"

namespace engine {
class ComponentFields;
}

namespace actors {

// The graphic engine of an actor drawn by a skeletal-animation component: the skeleton's
// alpha, and the renderer's "_Color", "_TintBlack" and "_FlashAmount" through its
// per-renderer property block. The tint alpha goes to the shared material instead, so it
// reaches every renderer of the same skeleton asset. The block operations need Initialize
// (the actor runs it first of all its engines).
class SkeletalGraphicEngine : public engine::Component, public IGraphicEngine {
public:
  engine::skeleton::SkeletonAnimation* SkeletonAnimation() const { return skeletonAnimation_.Peek(); }
  void SetSkeletonAnimation(engine::skeleton::SkeletonAnimation* animation) { skeletonAnimation_.Set(animation); }
  engine::skeleton::SkeletonRenderer* Renderer() const { return renderer_.Peek(); }
  void SetRenderer(engine::skeleton::SkeletonRenderer* renderer) { renderer_.Set(renderer); }
  // While set, SetTintColor does nothing.
  bool LockColor() const { return lockColor_; }
  void SetLockColor(bool lock) { lockColor_ = lock; }

  // The skeleton's colour alpha; 0 without a skeleton.
  float GraphicAlpha() const override;
  // A fresh, empty property block; a component or renderer the template left unset is
  // taken from this object or below.
  void Initialize() override;
  void SetActiveRenderer(bool active) override;
  void SetActiveTintBlack(bool active) override;
  // On the shared material: every renderer that draws with it changes, lockColor or not.
  void SetTintColorAlpha(float a) override;
  void SetTintColor(engine::Color color) override;
  void SetGraphicAlpha(float a) override;
  // Keeps the block's other properties.
  void SetFlashAmount(float amount) override;
  void FlashColor(float, int) override {}
  void ClearFlashColor() override { SetFlashAmount(0); }
  // Gives the component that asset and builds it anew from it.
  void SetSkeletonDataAsset(std::shared_ptr<engine::skeleton::SkeletonDataAsset> asset);

  // "skeletonAnimation" and "renderer" (object paths of the objects that carry them),
  // "lockColor".
  static void ReadFields(SkeletalGraphicEngine& engine, engine::ComponentFields& fields);

private:
  // The renderer's block read into ours, changed by `change`, written back; false (logged)
  // before Initialize or without a renderer.
  template <class Change> bool EditBlock(Change change);

  engine::AuthoredComponent<engine::skeleton::SkeletonAnimation> skeletonAnimation_;
  engine::AuthoredComponent<engine::skeleton::SkeletonRenderer> renderer_;
  bool lockColor_ = false;
  std::unique_ptr<engine::MaterialPropertyBlock> propBlock_;
};

} // namespace actors
