/*
 * Drives a skeleton through two references: the animation for skin and bones, the renderer for
 * order, masks, bounds and mesh. Either may be gone by the time of a call, so each method checks
 * the ones it uses.
 */
#include "level/runtime/actors/graphics/SkeletalGraphic.h"

#include "engine/render/Material.h"
#include "engine/skeleton/Skeleton.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

namespace {

// The property name is resolved on the first call and the id reused after that.
int StencilRefId() {
  static const int id = engine::ShaderProperties::PropertyToId("_StencilRef");
  return id;
}

int StencilCompId() {
  static const int id = engine::ShaderProperties::PropertyToId("_StencilComp");
  return id;
}

} // namespace

SkeletalGraphic::SkeletalGraphic(engine::Transform* root, engine::skeleton::SkeletonAnimation* animation,
                                 engine::skeleton::SkeletonRenderer* renderer)
    : root_(root), animation_(animation), renderer_(renderer) {
  AllowMask(false);
}

// The full drawn box, centred on the drawing itself, not on the root.
Bounds SkeletalGraphic::GetBounds() {
  engine::skeleton::SkeletonRenderer* renderer = renderer_.Get();
  if (renderer == nullptr) return {};
  return BoundsOfRect(renderer->WorldBounds(), renderer->GetTransform()->Position().z);
}

void SkeletalGraphic::SetSortingOrder(int order) {
  if (auto* renderer = renderer_.Get()) renderer->SetSortingOrder(order);
}

void SkeletalGraphic::SetSortingLayer(const std::string& layerName) {
  if (auto* renderer = renderer_.Get()) renderer->SetSortingLayerName(layerName);
}

void SkeletalGraphic::ChangeSkin(const std::string& skinName) {
  auto* owner = animation_.Get();
  WearSkin(owner ? owner->GetSkeleton() : nullptr, skinName);
}

void SkeletalGraphic::AllowMask(bool allow) {
  auto* renderer = renderer_.Get();
  if (renderer == nullptr) return;
  // The change is made on the materials themselves, so it outlasts this graphic. Empty material
  // slots are skipped.
  for (const auto& material : renderer->SharedMaterials()) {
    if (!material) continue;
    if (allow) {
      // With reference 1 and an equal test, the skeleton draws only where the stencil buffer holds
      // 1.
      material->SetInt(StencilRefId(), 1);
      material->SetInt(StencilCompId(), engine::StencilCompare::Equal);
    } else {
      // The reference value can stay as it was, since a test that always passes ignores it.
      material->SetInt(StencilCompId(), engine::StencilCompare::Always);
    }
  }
}

void SkeletalGraphic::SetMaskMode(MaskMode mode) {
  if (auto* renderer = renderer_.Get()) renderer->SetMaskInteraction(MaskInteractionOf(mode));
}

std::vector<WorldPoint> SkeletalGraphic::FindPoints(const std::string& prefix) {
  auto* animation = animation_.Get();
  return BonePoints(animation ? animation->GetSkeleton() : nullptr, root_.Get(), prefix);
}

bool SkeletalGraphic::IsFullyVisible(const engine::Camera* camera) {
  auto* renderer = renderer_.Get();
  engine::Transform* root = root_.Get();
  if (camera == nullptr || renderer == nullptr || root == nullptr) return false;
  // Built once, as the same six planes serve every vertex.
  const ViewFrustum frustum(*camera);
  // Mesh vertices are taken as local to the root and moved to world space first. One vertex
  // outside is enough for false, while a mesh without vertices gives true.
  for (const engine::Vec3& vertex : renderer->MeshVertices())
    if (!frustum.Contains(root->TransformPoint(vertex))) return false;
  return true;
}

} // namespace level
