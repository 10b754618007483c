/*
 * Applies position, colours, font size and scale to the parts of a hint panel. The view holds
 * references to game objects, not to components, and looks the component up on each call through
 * ComponentOf. A part that is absent or lacks the component therefore makes its setter do nothing.
 * Position and scale both act on the pivot rectangle, so they can be set in either order.
 */
#include "level/mechanics/hint/ShowMechanicHintView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"

namespace level::mechanics {

namespace {
// Gives null both for an empty reference and for an object without a T, so callers need only one
// check.
template <class T> T* ComponentOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* found = object.Get();
  return found ? found->GetComponent<T>() : nullptr;
}
} // namespace

// Replaces all four references together; a null argument clears that part.
void ShowMechanicHintView::SetReferences(engine::GameObject* canvasRect, engine::GameObject* imageBackground,
                                         engine::GameObject* textTMP, engine::GameObject* pivotPositionRect) {
  canvasRect_ = canvasRect;
  imageBackground_ = imageBackground;
  textTMP_ = textTMP;
  pivotPositionRect_ = pivotPositionRect;
}

engine::ui::Image* ShowMechanicHintView::ImageBackground() const {
  return ComponentOf<engine::ui::Image>(imageBackground_);
}
engine::ui::Text* ShowMechanicHintView::TextTMP() const { return ComponentOf<engine::ui::Text>(textTMP_); }
engine::ui::RectTransform* ShowMechanicHintView::PivotPositionRect() const {
  return ComponentOf<engine::ui::RectTransform>(pivotPositionRect_);
}
engine::ui::RectTransform* ShowMechanicHintView::CanvasRect() const {
  return ComponentOf<engine::ui::RectTransform>(canvasRect_);
}

// The point is converted once, at the call: the hint does not follow a later move of the camera or
// of the point. Without a pivot rectangle or a camera service it stays where it was.
void ShowMechanicHintView::SetPosition(engine::Vec3 position) {
  engine::ui::RectTransform* rect = PivotPositionRect();
  auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>();
  if (rect == nullptr || !camera) return;
  const engine::Vec3 s = camera->WorldToScreenPoint(position);
  // Anchors and pivot are centred first because the anchored position is measured from them; with
  // others the same numbers would land elsewhere. For example, a screen point of (960, 540) with
  // an offset of (-960, -540) gives (0, 0), the parent's centre.
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({s.x + offset_.x, s.y + offset_.y});
}

void ShowMechanicHintView::SetColorText(engine::Color color) {
  if (engine::ui::Text* text = TextTMP()) text->SetColor(color);
}

void ShowMechanicHintView::SetColorBackground(engine::Color color) {
  if (engine::ui::Image* image = ImageBackground()) image->SetColor(color);
}

void ShowMechanicHintView::SetFontSize(float fontSize) {
  engine::ui::Text* text = TextTMP();
  if (text == nullptr) return;
  text->SetFontSize(fontSize);
  // The margin follows the font size, so a size of 40 also puts 40 on each side; changing one
  // changes both.
  text->SetMargin(engine::Vec4(fontSize, fontSize, fontSize, fontSize));
}

void ShowMechanicHintView::SetScale(float scale) {
  if (engine::ui::RectTransform* rect = PivotPositionRect())
    rect->GetTransform()->SetLocalScale(engine::Vec3(scale, scale, 0.0f));
}

void ShowMechanicHintView::Register() {
  engine::RegisterComponent<ShowMechanicHintView>(
      "ShowMechanicHintView", [](ShowMechanicHintView& view, engine::ComponentFields& fields) {
        engine::Ref<engine::GameObject> canvas, background, text, pivot;
        // The read results are dropped on purpose of the flow below: the references start empty,
        // and the setters accept empty ones.
        static_cast<void>(fields.Read("canvasRect", canvas));
        static_cast<void>(fields.Read("imageBackground", background));
        static_cast<void>(fields.Read("textTMP", text));
        static_cast<void>(fields.Read("pivotPositionRect", pivot));
        view.SetReferences(canvas.Get(), background.Get(), text.Get(), pivot.Get());
        engine::Vec3 offset;
        // Without an "offset" field the view keeps the offset it already has.
        if (fields.Read("offset", offset)) view.SetOffset(offset);
      });
}

} // namespace level::mechanics
