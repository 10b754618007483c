#pragma once

#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// The lost level's countdown, with a skip-by-video button and a give-up button.
class GameOverView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "GameOverView";

  void Initialize() override;

  // The whole seconds left as text, and the circle filled by the part of the count left.
  void SetTime(float time);
  void SetActiveGiveUp(bool active);
  float GetTimeCountDown() const { return timeCountDown_; }
  void SetTimeCountDown(float seconds) { timeCountDown_ = seconds; }

  engine::ui::Image* CircleTimeImage() const { return circleTimeImage_.Get(); }
  engine::ui::Text* TimeText() const { return timeText_.Get(); }
  engine::ui::Button* HintButton() const { return hintButton_.Get(); }
  engine::ui::Button* GiveUpButton() const { return giveUpButton_.Get(); }

  engine::Event<> OnHintClick;
  engine::Event<> OnGiveUpClick;

  // "circleTimeImage", "timeText", "hintButton", "giveUpButton" (object paths) and
  // "timeCountDown" (seconds).
  static void ReadFields(GameOverView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Image> circleTimeImage_;
  framework::ComponentSlot<engine::ui::Text> timeText_;
  framework::ComponentSlot<engine::ui::Button> hintButton_;
  framework::ComponentSlot<engine::ui::Button> giveUpButton_;
  float timeCountDown_ = 10;
  engine::Subscription hintClick_;
  engine::Subscription giveUpClick_;
};

} // namespace screens
