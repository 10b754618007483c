#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite stretched over its rect, or a plain colour without one, tinted by its colour. A
// filled image shows the part given by its fill amount, cut along one axis from its origin.
class Image : public Graphic {
public:
  enum class Type { Simple = 0, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };
  // Fill origins: where the shown part starts.
  static constexpr int OriginLeft = 0, OriginRight = 1;
  static constexpr int OriginBottom = 0, OriginTop = 1;
  // UI pixels per sprite unit: a sprite's native size in UI pixels is its size in texture
  // pixels when it has the default pixels per unit.
  static constexpr float ReferencePixelsPerUnit = 100.0f;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin == 0 ? 0 : 1; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

  // Makes the rect the sprite's own size (anchors brought together); nothing without a sprite.
  void SetNativeSize();

  void BuildQuads(std::vector<Quad>& out) override;

private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
};

} // namespace engine::ui
