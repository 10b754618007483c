#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

// Draws a sprite at its object's transform through the main camera, while enabled on
// an active object. Register order with the renderer follows enabling, so it must be
// enabled while a Renderer exists (make the renderer before the scene).
class SpriteRenderer : public Component, public IDrawSource {
public:
  // Simple draws the sprite at its own size; Sliced stretches it to Size (atlas sprites
  // carry no borders); Tiled repeats it over Size from the bottom left.
  enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

  SpriteRenderer() = default;
  ~SpriteRenderer() override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Mirrors the drawing about the object's origin.
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // An unknown name logs a warning and keeps "Default".
  const std::string& SortingLayerName() const { return layerName_; }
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
  // The Tiled mode's quads.
  void BuildTiles(std::vector<Tile>& out) const;

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  std::string layerName_{"Default"};
  DrawMode drawMode_ = DrawMode::Simple;
  Vec2 size_{1, 1};
  int order_ = 0;
};

} // namespace engine
