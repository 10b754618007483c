#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

// A rectangle of a texture drawn in the world: `Rect` in texture pixels (y down from
// the top row), `Pivot` the point of the rect placed at its object's origin, as
// fractions of the rect from its bottom left, and `PixelsPerUnit` texture pixels per
// world unit.
class Sprite {
public:
  static constexpr float DefaultPixelsPerUnit = 100.0f;

  Sprite(std::string name, std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = DefaultPixelsPerUnit);

  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, RectF rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = DefaultPixelsPerUnit);
  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {},
                                             Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = DefaultPixelsPerUnit);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  RectF Rect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vec2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // The sprite's rectangle around its object's origin, in world units (x, y bottom left).
  RectF LocalBounds() const;
  // Widths in texture pixels of the edges a sliced draw keeps unstretched: x left,
  // y bottom, z right, w top. Negative values count as 0.
  Vec4 Border() const { return border_; }
  void SetBorder(Vec4 border);
  bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }

private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  RectF rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
  Vec4 border_{};
};

} // namespace engine
