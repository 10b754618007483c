/*
 * Applies graphic calls to a line renderer, doing nothing or answering false once the line is
 * gone.
 */
#include "level/runtime/actors/graphics/BridgeGraphic.h"

#include "engine/core/Log.h"
#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

void BridgeGraphic::SetSortingOrder(int order) {
  if (auto* line = line_.Get()) line->SetSortingOrder(order);
}

void BridgeGraphic::ChangeSkin(const std::string&) { engine::Log::Info("Line Graphic does not have skin"); }

// Each end keeps its own red, green and blue, so a gradient survives a fade.
void BridgeGraphic::SetAlpha(float alpha) {
  if (auto* line = line_.Get()) {
    line->SetStartColor(WithAlpha(line->StartColor(), alpha));
    line->SetEndColor(WithAlpha(line->EndColor(), alpha));
  }
}

// A rope partly in view counts as visible. The box is flat, at the depth of the line's transform.
bool BridgeGraphic::IsFullyVisible(const engine::Camera* camera) {
  engine::LineRenderer* line = line_.Get();
  if (camera == nullptr || line == nullptr) return false;
  return ViewFrustum(*camera).Touches(BoundsOfRect(line->WorldBounds(), line->GetTransform()->Position().z));
}

} // namespace level
