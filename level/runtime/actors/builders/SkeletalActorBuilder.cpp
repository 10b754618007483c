/*
 * Loads skeleton data, adds an animation component to the graphic object and wraps it in a
 * SkeletalGraphic. MakeGraphic leaves the component in animation_ for BuildAnimator, so the
 * graphic has to be built first.
 */
#include "level/runtime/actors/builders/SkeletalActorBuilder.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "level/runtime/actors/animators/SkeletalAnimator.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"

namespace level {

void SkeletalActorBuilder::MakeGraphic(engine::GameObject& graphicObject) {
  // The asset loads only from inside the resource root; a refused or missing path is logged there.
  auto asset = ResourcePath().empty() ? nullptr : engine::skeleton::SkeletonDataAsset::Load(ResourcePath());
  // Checked before a component is added, so a bad path leaves the graphic object without one.
  if (!asset) {
    engine::Log::Error("Actor " + Actor()->Id() + ": no skeleton data at \"" + ResourcePath() + "\"");
    return;
  }
  auto* animation = graphicObject.AddComponent<engine::skeleton::SkeletonAnimation>();
  if (animation == nullptr) return;
  animation->SetSkeletonDataAsset(std::move(asset));
  animation->Initialize(true);
  // Kept only once initialised; BuildAnimator takes its presence as the sign that a skeleton was
  // built.
  animation_ = animation;
  Actor()->SetGraphic(
      std::make_shared<SkeletalGraphic>(graphicObject.GetTransform(), animation, animation->Renderer()));
}

IActorBuilder& SkeletalActorBuilder::BuildAnimator() {
  if (auto* animation = animation_.Get(); animation && Actor())
    Actor()->SetAnimator(std::make_shared<SkeletalAnimator>(animation));
  return *this;
}

// Clears the reference so that a later BuildAnimator cannot animate an earlier actor's skeleton.
void SkeletalActorBuilder::Forget() {
  GraphicChildBuilder::Forget();
  animation_.Reset();
}

} // namespace level
