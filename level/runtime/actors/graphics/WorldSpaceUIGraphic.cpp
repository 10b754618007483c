/*
 * Hands sorting order and layer on to the canvas; with no canvas, both calls do nothing.
 */
#include "level/runtime/actors/graphics/WorldSpaceUIGraphic.h"

namespace level {

void WorldSpaceUIGraphic::SetSortingOrder(int order) {
  if (auto* canvas = canvas_.Get()) canvas->SetSortingOrder(order);
}

void WorldSpaceUIGraphic::SetSortingLayer(const std::string& layerName) {
  if (auto* canvas = canvas_.Get()) canvas->SetSortingLayerName(layerName);
}

} // namespace level
