#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

Vec2 ContentSizeFitter::Fit() {
  auto* rect = Owner()->GetComponent<RectTransform>();
  if (rect == nullptr) return {};
  auto* text = Owner()->GetComponent<Text>();
  if (text == nullptr) return {rect->Rect().width, rect->Rect().height};
  if (horizontalFit_) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, text->PreferredWidth());
  // The height follows the width just set: a wrapped text takes more lines.
  if (verticalFit_) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, text->PreferredHeight());
  return {rect->Rect().width, rect->Rect().height};
}

} // namespace engine::ui
