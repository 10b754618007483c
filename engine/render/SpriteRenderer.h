#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

// Draws a sprite at its object's transform through the main camera, while enabled on
// an active object. Register order with the renderer follows enabling, so it must be
// enabled while a Renderer exists (make the renderer before the scene).
class SpriteRenderer : public Component, public IDrawSource {
public:
  // Simple draws the sprite at its own size. Sliced stretches it to Size, keeping the
  // sprite's borders at their own size (shrunk alike when Size is smaller than they are).
  // Tiled repeats it at its own size over Size from the bottom left; with borders the
  // corners stay as in Sliced and the edges and centre are repeated between them.
  enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

  SpriteRenderer() = default;
  ~SpriteRenderer() override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Mirrors the drawing about the object's origin.
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // An unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return layer_.Name(); }
  void SetSortingLayerName(std::string_view name);
  int SortingLayerIndex() const;
  void SetSortingLayerIndex(int index);
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }

  DrawMode GetDrawMode() const { return drawMode_; }
  void SetDrawMode(DrawMode mode) { drawMode_ = mode; }
  // World units, used by the Sliced and Tiled modes.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  // How it meets sprite masks.
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

  // The drawn rectangle around the object's origin before the transform, in world units.
  RectF LocalBounds() const;
  // Axis-aligned world bounds of what is drawn (x, y of the bottom left).
  RectF WorldBounds() const;

  void CollectDraws(std::vector<DrawItem>& out) override;
  // The quads in world space, for callers that draw through another camera.
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  // Local quads (bottom left, size) with their texture rectangles.
  struct Tile {
    RectF local;
    RectF uv;
  };
  // The Sliced and Tiled modes' quads.
  void BuildPieces(std::vector<Tile>& out) const;
  // Repeats the texture rectangle `uv`, `tile` world units in size, over `area` from its
  // bottom left; false when that would take more than the bounded number of quads.
  static bool TileOver(const RectF& area, const RectF& uv, Vec2 tile, std::vector<Tile>& out);

  std::shared_ptr<Sprite> sprite_;
  // What a simple draw reads of the sprite, kept here so a frame need not visit the sprite
  // of every renderer: a sprite's texture, rectangle, pivot and scale never change.
  std::shared_ptr<Texture> texture_;
  RectF spriteBounds_;
  RectF spriteRect_;
  // The sorting layer's index, looked up again when the layer list changes.
  SortingLayerChoice layer_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  DrawMode drawMode_ = DrawMode::Simple;
  Vec2 size_{1, 1};
  int order_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

} // namespace engine
