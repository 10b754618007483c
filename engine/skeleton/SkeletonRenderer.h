#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SortingLayers.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace engine {
class Camera;
}

namespace engine::skeleton {

class SkeletonAnimation;

// Draws the skeleton of the SkeletonAnimation on its object through the main camera,
// while enabled on an active object: one triangle list per run of attachments that share
// a texture, on its sorting layer and order. Its materials are its asset's, shared with
// every renderer of that asset. It meets sprite masks by its own interaction, or, while
// that is None, by the shared materials' stencil: "_StencilComp" 3 (equal) with a
// "_StencilRef" above 0 shows it inside masks, 6 (not equal) outside them. Its shader reads
// "_Color" (the tint), "_TintBlack" (1: the slots' dark colours replace the pictures'
// black), "_FlashAmount" (0..1 towards "_FlashColor", white unless set): each from the
// property block when set there, else from the shared material.
class SkeletonRenderer : public Component, public IDrawSource {
public:
  SkeletonRenderer() = default;
  ~SkeletonRenderer() override;

  // An unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return layer_.Name(); }
  void SetSortingLayerName(std::string_view name);
  int SortingLayerIndex() const;
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }

  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }
  // What the drawing uses: its own interaction, or the one the materials' stencil says.
  SpriteMaskInteraction EffectiveMaskInteraction() const;

  // The asset's materials; empty while the skeleton has no asset.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const;
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  Color Tint() const;
  bool TintBlack() const;
  float FlashAmount() const;
  Color FlashColor() const;

  SkeletonAnimation* Skeleton() const;
  // The drawn triangles as the skeleton is posed now, in the object's local space. False
  // when there is no skeleton.
  bool BuildMesh(SkeletonMesh& out) const;
  // The vertices of that mesh.
  std::vector<Vec3> MeshVertices() const;
  // Axis-aligned world bounds of the mesh (x, y bottom left); empty at the object's
  // position when nothing is drawn.
  RectF WorldBounds() const;

  void CollectDraws(std::vector<DrawItem>& out) override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  static const std::vector<std::shared_ptr<Material>>& MaterialsOf(const SkeletonAnimation* animation);
  // The asset's first material, whose properties the drawing reads; null when none.
  static const Material* FrontOf(const SkeletonAnimation* animation);
  SpriteMaskInteraction EffectiveMaskInteraction(const Material* front) const;
  Color Tint(const Material* front) const;
  bool TintBlack(const Material* front) const;
  float FlashAmount(const Material* front) const;
  Color FlashColor(const Material* front) const;
  bool BuildMesh(const SkeletonAnimation* animation, const Material* front, SkeletonMesh& out) const;

  int order_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
  MaterialPropertyBlock block_;
  mutable SkeletonMesh mesh_;
  // The mesh's vertices in screen pixels, kept between frames for its memory.
  mutable std::vector<Vec2> screen_;
  // The sorting layer's index, looked up again when the layer list changes.
  SortingLayerChoice layer_;
};

} // namespace engine::skeleton
