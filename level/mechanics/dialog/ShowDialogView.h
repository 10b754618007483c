#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// A speech bubble: a box sized once to its whole text (the hidden sizing text), at most
// `maxWidth` wide, where the text then wraps; the visible text is typed into it; a tail that
// can point left or right.
class ShowDialogView : public engine::Component {
public:
  static constexpr float kMaxWidth = 800.0f;

  // Registers "ShowDialogView" (fields "tail", "box", "canvas", "fitter", "textContent",
  // "textFixedSize" (paths), "positionType", "maxWidth", "offsetTailFixed").
  static void Register();

  // "left" mirrors the tail (scale -1 on x), "right" keeps it as drawn; anything else leaves it.
  void SetTail(const std::string& positionType);
  // The box over the world point's place on the screen.
  void SetBoxPosition(engine::Vec3 world);
  void SetTailPosition(engine::Vec3 world);
  // Font size, and margins of half `margin` on the left and right and `margin` above and below.
  void SetStyleTextContent(float fontSize, float margin);
  void SetStyleTextFixed(float fontSize, float margin);
  void SetTextContent(const std::string& text);
  void PushCharToContent(const std::string& character);
  // Sizes the box to the whole text; a text wider than maxWidth wraps in a box that wide.
  void SetTextFixedSize(const std::string& text);
  void SaveWidthBoxFirst();
  void CopySizeFixedTextForContent();
  void SetOffsetTailX(float offset);

  const std::string& PositionType() const { return positionType_; }
  float MaxWidth() const { return maxWidth_; }
  engine::ui::RectTransform* Box() { return Rect(box_); }
  engine::ui::RectTransform* Tail() { return Rect(tail_); }
  engine::ui::Text* Content() { return TextOf(textContent_); }
  engine::ui::Text* FixedText() { return TextOf(textFixedSize_); }

private:
  static engine::ui::RectTransform* Rect(const engine::Ref<engine::GameObject>& object);
  static engine::ui::Text* TextOf(const engine::Ref<engine::GameObject>& object);
  static void Style(engine::ui::Text* text, float fontSize, float margin);
  void Fit();

  engine::Ref<engine::GameObject> tail_;
  engine::Ref<engine::GameObject> box_;
  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> fitter_;
  engine::Ref<engine::GameObject> textContent_;
  engine::Ref<engine::GameObject> textFixedSize_;
  std::string positionType_ = "left";
  float widthBoxFirst_ = 0;
  float maxWidth_ = kMaxWidth;
  float offsetTailFixed_ = 10;
};

} // namespace level::mechanics
