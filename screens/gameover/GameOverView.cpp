/*
 * Shows the remaining time as a number and a circle, and forwards the hint and give-up clicks. The
 * length of the count lives here: ReadFields may change it, the presenter reads it to start the
 * count, and SetTime divides by it.
 */
#include "screens/gameover/GameOverView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "framework/utils/StringNumber.h"

namespace screens {

void GameOverView::Initialize() {
  // Taken before the base call, which may change the answer. The base runs on each call, the
  // subscriptions are made only on the first.
  const bool first = !Initialized();
  BaseView::Initialize();
  if (!first) return;
  if (engine::ui::Button* button = hintButton_.Get()) {
    hintClick_ = button->onClick.Subscribe([this] { OnHintClick.Invoke(); });
  }
  if (engine::ui::Button* button = giveUpButton_.Get()) {
    giveUpClick_ = button->onClick.Subscribe([this] { OnGiveUpClick.Invoke(); });
  }
}

void GameOverView::SetTime(float time) {
  if (engine::ui::Text* text = timeText_.Get()) {
    // Cut toward zero; the clamp keeps a stray value from overflowing the conversion.
    const float whole = std::trunc(std::fmax(-1e9f, std::fmin(1e9f, time)));
    text->SetText(framework::StringNumber::IntToText(static_cast<int>(whole)));
  }
  if (engine::ui::Image* image = circleTimeImage_.Get()) {
    // With a length of 10, a time of 9.7 shows 9 and fills 0.97 of the circle. The test avoids a
    // division by zero.
    image->SetFillAmount(timeCountDown_ > 0 ? time / timeCountDown_ : 0.0f);
  }
}

void GameOverView::SetActiveGiveUp(bool active) {
  if (engine::ui::Button* button = giveUpButton_.Get()) button->Owner()->SetActive(active);
}

void GameOverView::ReadFields(GameOverView& view, engine::ComponentFields& fields) {
  view.circleTimeImage_.Read(fields, "circleTimeImage");
  view.timeText_.Read(fields, "timeText");
  view.hintButton_.Read(fields, "hintButton");
  view.giveUpButton_.Read(fields, "giveUpButton");
  // Read into a local first, so a rejected value never reaches timeCountDown_.
  float seconds = view.timeCountDown_;
  if (fields.Read("timeCountDown", seconds)) {
    if (seconds > 0) {
      view.timeCountDown_ = seconds;
    } else {
      fields.Warn("\"timeCountDown\" must be above 0; the count keeps its length");
    }
  }
}

} // namespace screens
