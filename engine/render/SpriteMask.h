#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaskClipping.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

// Marks an area of the world, never drawn itself: world renderers set to be visible
// inside masks show only within the areas of the live masks, those set to be visible
// outside show only beyond them. The area is the rectangle of its sprite around its
// object (transparent pixels count as covered), or Size around the origin without a
// sprite. Without a custom range a mask reaches every masked renderer; with one, only
// those sorted above its back layer and order and up to its front layer and order.
class SpriteMask : public Component {
public:
  SpriteMask() = default;
  ~SpriteMask() override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  // World units, centred on the origin; used while there is no sprite.
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  bool IsCustomRangeActive() const { return customRange_; }
  void SetCustomRangeActive(bool active) { customRange_ = active; }
  // Unknown layer names log a warning and keep "Default".
  const std::string& FrontSortingLayerName() const { return frontLayer_; }
  void SetFrontSortingLayerName(std::string_view name);
  int FrontSortingOrder() const { return frontOrder_; }
  void SetFrontSortingOrder(int order) { frontOrder_ = order; }
  const std::string& BackSortingLayerName() const { return backLayer_; }
  void SetBackSortingLayerName(std::string_view name);
  int BackSortingOrder() const { return backOrder_; }
  void SetBackSortingOrder(int order) { backOrder_ = order; }

  // The covered rectangle around the object's origin before the transform (x, y bottom left).
  RectF LocalBounds() const;
  // Its area on screen through `camera`.
  MaskShape ShapeOnScreen(const Camera& camera) const;

  // The masks enabled on active objects, in the order they were enabled.
  static const std::vector<SpriteMask*>& ActiveMasks();
  // The screen areas of the live masks through `camera`.
  static void CollectShapes(const Camera& camera, std::vector<MaskShape>& out);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  std::shared_ptr<Sprite> sprite_;
  Vec2 size_{1, 1};
  bool customRange_ = false;
  std::string frontLayer_{"Default"};
  int frontOrder_ = 0;
  std::string backLayer_{"Default"};
  int backOrder_ = 0;
};

} // namespace engine
