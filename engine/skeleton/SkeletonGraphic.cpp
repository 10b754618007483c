/*
 * Steps one skeleton instance per frame and turns the region parts of its pose into textured quads
 * for a canvas. Update picks the frame time and passes it to Advance, which scales it and runs the
 * instance; BuildQuads then reads whatever pose is there, so drawing moves no clock. Without a
 * built instance, both steps do nothing.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine::skeleton {

void SkeletonGraphic::Initialize(bool overwrite) {
  if (Valid() && !overwrite) return;
  instance_.Build(asset_, initialSkin_, startingAnimation_, startingLoop_);
}

void SkeletonGraphic::Awake() {
  // Build warns about a missing asset, so an object not yet given one stays silent until
  // Initialize is called.
  if (asset_) Initialize(false);
}

void SkeletonGraphic::Advance(float delta) {
  if (!Valid()) return;
  instance_.Update(delta * timeScale_, [this] { UpdateLocal.Invoke(*this); });
  // Tested again because a listener may have called Initialize(true) during the update and left no
  // skeleton.
  if (Valid()) UpdateComplete.Invoke(*this);
}

void SkeletonGraphic::Update() { Advance(unscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void SkeletonGraphic::ClearState() {
  if (AnimationState* state = GetAnimationState()) state->ClearTracks();
  instance_.SetToSetupPose();
}

void SkeletonGraphic::BuildQuads(std::vector<Quad>& out) {
  const Skeleton* skeleton = GetSkeleton();
  if (!skeleton) return;
  const Color tint = GetColor();
  BuildSkeletonMesh(*skeleton, tint, mesh_);
  const Transform* transform = GetTransform();
  for (const SkeletonMesh::Part& part : mesh_.parts) {
    if (part.type != AttachmentType::Region) {
      if (!warnedMesh_) {
        Log::Warning("A skeleton drawn in the interface shows region attachments only: mesh " +
                     (part.slot ? part.slot->Name() : std::string()) + " is left out");
      }
      warnedMesh_ = true;
      continue;
    }
    Quad quad;
    quad.texture = part.texture;
    quad.uv = part.uvRect;
    quad.color = part.color;
    for (std::size_t i = 0; i < 4; ++i) {
      // A vertex at 0.6 units lands at 60 before the object's transform applies.
      const Vec2 p = mesh_.positions[part.firstVertex + i] * ReferencePixelsPerUnit;
      quad.corners[i] = transform->TransformPoint({p.x, p.y, 0});
    }
    out.push_back(std::move(quad));
  }
}

} // namespace engine::skeleton
