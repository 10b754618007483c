#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"

namespace level {

// A UI image: only its alpha can change.
class UIImageGraphic : public TransformGraphic {
public:
  UIImageGraphic(engine::Transform* root, engine::ui::Image* image) : TransformGraphic(root), image_(image) {}

  void SetAlpha(float alpha) override;
  engine::ui::Image* Image() const { return image_.Get(); }

private:
  engine::Ref<engine::ui::Image> image_;
};

} // namespace level
