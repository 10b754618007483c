#pragma once

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "level/runtime/actors/graphics/TransformGraphic.h"

namespace level {

// A rope drawn by a line renderer: its order, its colours' alpha and its visibility.
class BridgeGraphic : public TransformGraphic {
public:
  BridgeGraphic(engine::Transform* root, engine::LineRenderer* line) : TransformGraphic(root), line_(line) {}

  void SetSortingOrder(int order) override;
  void ChangeSkin(const std::string& skinName) override;
  // Start and end colour alike.
  void SetAlpha(float alpha) override;
  // The line's box is inside the view or crosses it.
  bool IsFullyVisible(const engine::Camera* camera) override;

  engine::LineRenderer* Line() const { return line_.Get(); }

private:
  engine::Ref<engine::LineRenderer> line_;
};

} // namespace level
