#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;

// Draws a polyline through its positions with a width and a colour that run from the
// start values to the end values along the line's length, through the main camera.
// Positions are world points, or points in the object's local space when UseWorldSpace
// is off. Joints are mitred (cut off when the turn is sharp). Plain colour: the
// material's "_Color", when set, tints the line.
class LineRenderer : public Component, public IDrawSource {
public:
  // How the line faces: towards the camera, or flat in its object's XY plane. Both are
  // the same under the engine's cameras, which all look along +z.
  enum class Alignment { View = 0, TransformZ = 1 };

  LineRenderer() = default;
  ~LineRenderer() override;

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Extra positions start at zero; a negative count gives none.
  void SetPositionCount(int count);
  // An index outside 0..count-1 logs an error: the read answers zero, the write is ignored.
  Vec3 GetPosition(int index) const;
  void SetPosition(int index, Vec3 position);
  // Replaces all positions (the count becomes theirs).
  void SetPositions(const std::vector<Vec3>& positions);
  const std::vector<Vec3>& GetPositions() const { return positions_; }

  float StartWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float EndWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float WidthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float value) { widthMultiplier_ = value; }
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color EndColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
  // Closes the line from the last position back to the first.
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }

  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // An unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return layerName_; }
  void SetSortingLayerName(std::string_view name);
  int SortingLayerIndex() const;
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

  // The positions in world space.
  std::vector<Vec3> WorldPositions() const;
  // Axis-aligned world bounds of the drawn band (x, y bottom left); empty at the object's
  // position without positions.
  RectF WorldBounds() const;
  // The band as world-space triangles: two vertices per position (left, then right of
  // the direction of travel), a colour per vertex, three indices a triangle. Nothing for
  // fewer than two positions.
  void BuildTriangles(std::vector<Vec3>& vertices, std::vector<Color>& colors, std::vector<int>& indices) const;

  void CollectDraws(std::vector<DrawItem>& out) override;
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  std::vector<Vec3> positions_;
  float startWidth_ = 1;
  float endWidth_ = 1;
  float widthMultiplier_ = 1;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  bool useWorldSpace_ = true;
  bool loop_ = false;
  Alignment alignment_ = Alignment::View;
  std::shared_ptr<Material> material_;
  std::string layerName_{"Default"};
  int order_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

} // namespace engine
