/*
 * Connects a canvas to the graphic interface: the two sorting calls reach it, while the root, the
 * zero bounds and the ignored alpha, skin and mask calls come from TransformGraphic.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"

namespace level {

// A world-space canvas: only its sorting follows the actor's.
class WorldSpaceUIGraphic : public TransformGraphic {
public:
  WorldSpaceUIGraphic(engine::Transform* root, engine::ui::Canvas* canvas) : TransformGraphic(root), canvas_(canvas) {}

  void SetSortingOrder(int order) override;
  void SetSortingLayer(const std::string& layerName) override;

  engine::ui::Canvas* Canvas() const { return canvas_.Get(); }

private:
  engine::Ref<engine::ui::Canvas> canvas_;
};

} // namespace level
