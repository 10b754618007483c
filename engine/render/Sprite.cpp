/*
 * Ties a pixel rectangle of a shared texture to a pivot and a scale, and works out from them where
 * the sprite lies in world units. Both factories go through the constructor, so its scale check
 * covers them too.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot, float pixelsPerUnit)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
  // The negated test also catches NaN. Size() divides by this value, so it must stay above zero.
  if (!(pixelsPerUnit_ > 0)) {
    Log::Warning("Sprite \"" + name_ + "\" has no positive pixels per unit: using 100");
    pixelsPerUnit_ = DefaultPixelsPerUnit;
  }
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name, Vec2 pivot,
                                            float pixelsPerUnit) {
  RectF rect;
  // The size has to be read here, since the next statement moves the texture away.
  if (texture) rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return Create(std::move(name), std::move(texture), rect, pivot, pixelsPerUnit);
}

RectF Sprite::LocalBounds() const {
  Vec2 size = Size();
  // A 200x100 pixel rectangle at 100 pixels per unit with pivot {0.5, 0.5} gives {-1, -0.5, 2, 1}.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void Sprite::SetBorder(Vec4 border) {
  border_ = {std::max(border.x, 0.0f), std::max(border.y, 0.0f), std::max(border.z, 0.0f), std::max(border.w, 0.0f)};
}

} // namespace engine
