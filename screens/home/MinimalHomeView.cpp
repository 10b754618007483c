#include "screens/home/MinimalHomeView.h"

#include "engine/core/Log.h"

namespace screens {

void MinimalHomeView::Initialize() {
  if (Initialized()) return;
  BaseView::Initialize();
  engine::ui::Button* play = playBut_.Get();
  if (!play) {
    // Without it the player cannot leave the menu: say so rather than show a dead screen quietly.
    engine::Log::Error("Home view: no Play button");
    return;
  }
  playClick_ = play->onClick.Subscribe([this] { OnClickPlay.Invoke(); });
}

void MinimalHomeView::SetLevelText(const std::string& text) {
  if (engine::ui::Text* label = levelText_.Get()) label->SetText(text);
}

void MinimalHomeView::ReadFields(MinimalHomeView& view, engine::ComponentFields& fields) {
  view.titleText_.Read(fields, "titleText");
  view.levelText_.Read(fields, "levelText");
  view.playBut_.Read(fields, "playBut");
}

} // namespace screens
