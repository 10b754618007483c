/*
 * Sizes, places and fills a speech bubble using two texts: a fixed one that is measured with the
 * whole line, and a content one that is typed into. SetTextFixedSize fits the fixed text and gives
 * the box its size, and CopySizeFixedTextForContent then passes that size on to the visible text.
 * Styles belong before measuring, and the copy after it. Parts are looked up on each call, and a
 * call whose parts are missing leaves them as they are.
 */
#include "level/mechanics/dialog/ShowDialogView.h"

#include "engine/templates/ComponentRegistry.h"
#include "framework/ServiceLocator.h"
#include "framework/services/IGameplayCamera.h"

namespace level::mechanics {

void ShowDialogView::Register() {
  engine::RegisterComponent<ShowDialogView>("ShowDialogView", [](ShowDialogView& view, engine::ComponentFields& f) {
    (void)f.Read("tail", view.tail_);
    (void)f.Read("box", view.box_);
    (void)f.Read("canvas", view.canvas_);
    (void)f.Read("fitter", view.fitter_);
    (void)f.Read("textContent", view.textContent_);
    (void)f.Read("textFixedSize", view.textFixedSize_);
    (void)f.Read("positionType", view.positionType_);
    (void)f.Read("maxWidth", view.maxWidth_);
    (void)f.Read("offsetTailFixed", view.offsetTailFixed_);
  });
}

engine::ui::RectTransform* ShowDialogView::Rect(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* live = object.Get();
  return live ? live->GetComponent<engine::ui::RectTransform>() : nullptr;
}

engine::ui::Text* ShowDialogView::TextOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* live = object.Get();
  return live ? live->GetComponent<engine::ui::Text>() : nullptr;
}

// The value is stored even when there is no tail to turn.
void ShowDialogView::SetTail(const std::string& positionType) {
  positionType_ = positionType;
  engine::ui::RectTransform* tail = Tail();
  if (tail == nullptr) return;
  if (positionType == "left") tail->GetTransform()->SetLocalScale({-1, 1, 1});
  if (positionType == "right") tail->GetTransform()->SetLocalScale({1, 1, 1});
}

// The screen point is shifted by the canvas rect's own origin. With a rect starting at x = -960, a
// point at screen x 1000 lands at 40. Without a box, canvas or camera the box stays where it is.
void ShowDialogView::SetBoxPosition(engine::Vec3 world) {
  engine::ui::RectTransform* box = Box();
  engine::ui::RectTransform* canvas = Rect(canvas_);
  auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>();
  if (box == nullptr || canvas == nullptr || camera == nullptr) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  box->SetAnchoredPosition({screen.x + canvas->Rect().x, screen.y + canvas->Rect().y});
}

void ShowDialogView::SetTailPosition(engine::Vec3 world) {
  engine::ui::RectTransform* tail = Tail();
  engine::ui::RectTransform* canvas = Rect(canvas_);
  auto camera = framework::ServiceLocator::GetService<framework::IGameplayCamera>();
  if (tail == nullptr || canvas == nullptr || camera == nullptr) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  tail->SetAnchoredPosition({screen.x + canvas->Rect().x, screen.y + canvas->Rect().y});
}

void ShowDialogView::Style(engine::ui::Text* text, float fontSize, float margin) {
  if (text == nullptr) return;
  text->SetFontSize(fontSize);
  // A margin of 60 gives 30 at the sides and 60 above and below.
  text->SetMargin({margin * 0.5f, margin, margin * 0.5f, margin});
}

void ShowDialogView::SetStyleTextContent(float fontSize, float margin) { Style(Content(), fontSize, margin); }
void ShowDialogView::SetStyleTextFixed(float fontSize, float margin) { Style(FixedText(), fontSize, margin); }

void ShowDialogView::SetTextContent(const std::string& text) {
  if (engine::ui::Text* content = Content()) content->SetText(text);
}

// Appends to the text already showing, so the content has to be emptied with SetTextContent before
// a new line is typed.
void ShowDialogView::PushCharToContent(const std::string& character) {
  if (engine::ui::Text* content = Content()) content->SetText(content->GetText() + character);
}

// The fitter has to run first, because the box then copies the fixed text's resulting width and
// height. With any of the three parts missing nothing is resized.
void ShowDialogView::Fit() {
  engine::GameObject* object = fitter_.Get();
  auto* fitter = object ? object->GetComponent<engine::ui::ContentSizeFitter>() : nullptr;
  engine::ui::RectTransform* fixed = Rect(textFixedSize_);
  engine::ui::RectTransform* box = Box();
  if (fitter == nullptr || fixed == nullptr || box == nullptr) return;
  (void)fitter->Fit();
  box->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, fixed->Rect().width);
  box->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, fixed->Rect().height);
}

void ShowDialogView::SetTextFixedSize(const std::string& text) {
  engine::GameObject* object = fitter_.Get();
  auto* fitter = object ? object->GetComponent<engine::ui::ContentSizeFitter>() : nullptr;
  // An earlier long text may have left the horizontal fit off, so it is turned on again to measure
  // this text at its natural width.
  if (fitter) fitter->SetHorizontalFit(true);
  if (engine::ui::Text* fixed = FixedText()) fixed->SetText(text);
  Fit();
  engine::ui::RectTransform* box = Box();
  engine::ui::RectTransform* fixed = Rect(textFixedSize_);
  // With a limit of 800, a box of 800 is kept as it is and one of 1000 goes on to the wrapping
  // steps.
  if (box == nullptr || fixed == nullptr || box->Rect().width <= maxWidth_) return;
  // Too wide: the width stays at the most, and the text wraps in it.
  if (fitter) fitter->SetHorizontalFit(false);
  // The horizontal fit is switched off above so that the fitter does not undo this width. The
  // second Fit then finds the height of the wrapped text and copies both sizes to the box.
  fixed->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, maxWidth_);
  Fit();
}

void ShowDialogView::SaveWidthBoxFirst() {
  if (engine::ui::RectTransform* box = Box()) widthBoxFirst_ = box->Rect().width;
}

// Gives the visible text the same rect as the measured one, so with the same style it wraps at the
// same places while it is being typed.
void ShowDialogView::CopySizeFixedTextForContent() {
  engine::ui::RectTransform* fixed = Rect(textFixedSize_);
  engine::ui::RectTransform* content = Rect(textContent_);
  if (fixed == nullptr || content == nullptr) return;
  content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, fixed->Rect().width);
  content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, fixed->Rect().height);
}

// The offset is added to the tail's current place, so repeated calls add up: 10 twice moves it by
// 20.
void ShowDialogView::SetOffsetTailX(float offset) {
  engine::ui::RectTransform* tail = Tail();
  if (tail == nullptr) return;
  const engine::Vec2 at = tail->AnchoredPosition();
  tail->SetAnchoredPosition({at.x + offset, at.y});
}

} // namespace level::mechanics
