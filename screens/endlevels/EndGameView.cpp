/*
 * Forwards the two button clicks of the end screen as events and sets its text; a slot without an
 * object is skipped.
 */
#include "screens/endlevels/EndGameView.h"

namespace screens {

void EndGameView::Initialize() {
  // Subscribing again on a repeated call would replace the handles for nothing, so it stops here.
  if (Initialized()) return;
  BaseView::Initialize();
  if (auto* home = homeBut_.Get()) homeClick_ = home->onClick.Subscribe([this] { OnClickHome.Invoke(); });
  if (auto* replay = replayBut_.Get()) replayClick_ = replay->onClick.Subscribe([this] { OnClickReplay.Invoke(); });
}

void EndGameView::SetComingSoonText(const std::string& text) {
  if (auto* label = comingSoonText_.Get()) label->SetText(text);
}

void EndGameView::ReadFields(EndGameView& view, engine::ComponentFields& fields) {
  view.comingSoonText_.Read(fields, "comingSoonText");
  view.homeBut_.Read(fields, "homeBut");
  view.replayBut_.Read(fields, "replayBut");
}

} // namespace screens
