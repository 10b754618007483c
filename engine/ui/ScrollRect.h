#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

// A scroll view: a finger dragging anywhere over it moves its content along the enabled
// axes, and the content is kept covering the viewport (its own rectangle unless another is
// given): content smaller than the viewport sits at its top left, larger content never
// shows a gap at an edge. Buttons in the content still click when the finger does not
// travel; a drag takes the touch from them. The clamp runs after each frame's layout, so
// rows spawned into the content are in range when the frame draws. Screen-space canvases.
class ScrollRect : public Component, public IPointerHandler {
public:
  RectTransform* Content() const;
  // The rectangle of the object is looked up when used, so a template may name an object
  // whose components come later.
  void SetContent(GameObject* content) { content_ = content; }
  // Null: the scroll view's own rectangle.
  RectTransform* Viewport() const;
  void SetViewport(GameObject* viewport) { viewport_ = viewport; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }

  // 1 with the content's top at the viewport's top, 0 with its bottom at the bottom; 1
  // when the content fits.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // 0 with the content's left at the viewport's left, 1 with its right at the right.
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  // Moves the content back into range now.
  void ClampContent();
  // Moves the content by `delta` screen pixels along the enabled axes, then clamps.
  void ScrollBy(Vec2 delta);

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointer(PointerEventType type, PointerEventData& data) override;

protected:
  void LateUpdate() override;

private:
  struct Span {
    float contentMin, contentMax, viewMin, viewMax;
  };
  // World bounds of the content and the viewport along one axis; false without them.
  bool Measure(int axis, Span& span) const;
  void MoveContent(Vec2 worldDelta);

  Ref<GameObject> content_;
  Ref<GameObject> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
};

} // namespace engine::ui
