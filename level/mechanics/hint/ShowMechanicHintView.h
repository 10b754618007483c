#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace engine {
namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace level::mechanics {

// The view of a mechanic hint, on its template: a background, a text, and the rectangle that
// carries both, placed over a world point on screen and scaled. `offset` (screen pixels) is
// added to the screen point; the template sets it so that the screen point lands where the
// rectangle's parent, centred on the screen, measures from.
class ShowMechanicHintView : public engine::Component {
public:
  void SetPosition(engine::Vec3 position);
  void SetColorText(engine::Color color);
  void SetColorBackground(engine::Color color);
  // The font size, and the same margin on all four sides of the text.
  void SetFontSize(float fontSize);
  void SetScale(float scale);

  engine::ui::Image* ImageBackground() const;
  engine::ui::Text* TextTMP() const;
  engine::ui::RectTransform* PivotPositionRect() const;
  engine::ui::RectTransform* CanvasRect() const;
  engine::Vec3 Offset() const { return offset_; }

  void SetReferences(engine::GameObject* canvasRect, engine::GameObject* imageBackground, engine::GameObject* textTMP,
                     engine::GameObject* pivotPositionRect);
  void SetOffset(engine::Vec3 offset) { offset_ = offset; }

  // "ShowMechanicHintView": "canvasRect", "imageBackground", "textTMP", "pivotPositionRect"
  // (objects of the template) and "offset".
  static void Register();

private:
  engine::Ref<engine::GameObject> canvasRect_;
  engine::Ref<engine::GameObject> imageBackground_;
  engine::Ref<engine::GameObject> textTMP_;
  engine::Ref<engine::GameObject> pivotPositionRect_;
  engine::Vec3 offset_;
};

} // namespace level::mechanics
