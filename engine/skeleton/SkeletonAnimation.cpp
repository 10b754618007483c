/*
 * Ties a skeleton instance to the component life cycle: Awake builds it if an asset is set, Update
 * steps it through Advance, and OnDisable resets it when asked. Stepping does nothing until the
 * instance is valid.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace engine::skeleton {

SkeletonAnimation::SkeletonAnimation() {
  if (Owner() && !Owner()->GetComponent<SkeletonRenderer>()) Owner()->AddComponent<SkeletonRenderer>();
}

SkeletonRenderer* SkeletonAnimation::Renderer() const { return GetComponent<SkeletonRenderer>(); }

void SkeletonAnimation::Initialize(bool overwrite) {
  if (Valid() && !overwrite) return;
  instance_.Build(asset_, initialSkin_, animationName_, loop_);
}

void SkeletonAnimation::Awake() {
  if (asset_) Initialize(false);
}

void SkeletonAnimation::Advance(float delta) {
  if (!Valid()) return;
  instance_.Update(delta * timeScale_, [this] { UpdateLocal.Invoke(*this); });
  // Listeners run inside the update above, so validity is tested again before they are told it is
  // complete.
  if (Valid()) UpdateComplete.Invoke(*this);
}

void SkeletonAnimation::Update() { Advance(Time::DeltaTime()); }

void SkeletonAnimation::ClearState() {
  // The state is null until initialized. Tracks left in place could pose the skeleton again at the
  // next update.
  if (AnimationState* state = GetAnimationState()) state->ClearTracks();
  instance_.SetToSetupPose();
}

void SkeletonAnimation::OnDisable() {
  if (clearStateOnDisable_) ClearState();
}

} // namespace engine::skeleton
