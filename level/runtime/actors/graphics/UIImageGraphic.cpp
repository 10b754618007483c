/*
 * Replaces the image's colour with one carrying the new alpha; without an image nothing happens.
 */
#include "level/runtime/actors/graphics/UIImageGraphic.h"

#include "level/runtime/actors/graphics/GraphicSupport.h"

namespace level {

void UIImageGraphic::SetAlpha(float alpha) {
  if (auto* image = image_.Get()) image->SetColor(WithAlpha(image->GetColor(), alpha));
}

} // namespace level
