#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "engine/skeleton/SkeletonMesh.h"
#include "engine/ui/Graphic.h"

namespace engine::skeleton {

// A skeleton drawn by a canvas, in hierarchy order with the other graphics: the
// skeleton's origin at its object's origin, one skeleton unit of length drawn as
// ReferencePixelsPerUnit canvas units. It runs its own skeleton and animation state
// every frame as SkeletonAnimation does, by the scaled frame time (or the unscaled one
// when UnscaledTime is set). Canvases draw quads only, so it shows region attachments;
// mesh attachments are left out (with one warning).
class SkeletonGraphic : public ui::Graphic {
public:
  static constexpr float ReferencePixelsPerUnit = 100.0f;

  SkeletonGraphic() = default;

  const std::shared_ptr<SkeletonDataAsset>& GetSkeletonDataAsset() const { return asset_; }
  void SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) { asset_ = std::move(asset); }
  const std::string& InitialSkinName() const { return initialSkin_; }
  void SetInitialSkinName(std::string name) { initialSkin_ = std::move(name); }
  const std::string& StartingAnimation() const { return startingAnimation_; }
  void SetStartingAnimation(std::string name) { startingAnimation_ = std::move(name); }
  bool StartingLoop() const { return startingLoop_; }
  void SetStartingLoop(bool loop) { startingLoop_ = loop; }

  void Initialize(bool overwrite = false);
  bool Valid() const { return instance_.Valid(); }
  Skeleton* GetSkeleton() const { return instance_.GetSkeleton(); }
  AnimationState* GetAnimationState() const { return instance_.GetAnimationState(); }
  std::shared_ptr<const SkeletonData> GetSkeletonData() const { return instance_.Data(); }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool value) { unscaledTime_ = value; }

  void ApplyAnimation() { instance_.Apply(); }
  void ClearState();
  void Advance(float delta);

  Event<SkeletonGraphic&> UpdateLocal;
  Event<SkeletonGraphic&> UpdateComplete;

  void BuildQuads(std::vector<Quad>& out) override;

protected:
  void Awake() override;
  void Update() override;

private:
  std::shared_ptr<SkeletonDataAsset> asset_;
  std::string initialSkin_;
  std::string startingAnimation_;
  bool startingLoop_ = false;
  float timeScale_ = 1;
  bool unscaledTime_ = false;
  bool warnedMesh_ = false;
  SkeletonInstance instance_;
  SkeletonMesh mesh_;
};

} // namespace engine::skeleton
