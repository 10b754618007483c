/*
 * Turns the panel's two buttons into a reload event carrying the label's text and a switch of the
 * global time scale. Each control is optional: an empty slot is skipped, and a missing label reads
 * as empty text.
 */
#include "screens/common/GameplayDebugView.h"

#include "engine/core/Time.h"

namespace screens {

void GameplayDebugView::Initialize() {
  if (Initialized()) return;
  BaseView::Initialize();
  if (auto* reload = reloadLevelBut_.Get()) {
    // The text is read at the press, so it includes later SetInputText calls.
    reloadClick_ = reload->onClick.Subscribe([this] { OnReloadLevel.Invoke(InputText()); });
  }
  if (auto* skip = skipBut_.Get()) skipClick_ = skip->onClick.Subscribe([this] { ToggleSpeed(); });
}

void GameplayDebugView::SetInputText(const std::string& text) {
  if (auto* input = levelIdInput_.Get()) input->SetText(text);
}

std::string GameplayDebugView::InputText() const {
  const auto* input = levelIdInput_.Get();
  return input ? input->GetText() : std::string();
}

void GameplayDebugView::ToggleSpeed() {
  // With the default of 20, presses go 1, 20, 1; from 0.5 the first press gives 1.
  engine::Time::SetTimeScale(engine::Time::TimeScale() == 1.0f ? speedSkip_ : 1.0f);
}

void GameplayDebugView::ReadFields(GameplayDebugView& view, engine::ComponentFields& fields) {
  view.reloadLevelBut_.Read(fields, "reloadLevelBut");
  view.levelIdInput_.Read(fields, "levelIdInput");
  view.skipBut_.Read(fields, "skipBut");
  fields.Read("speedSkip", view.speedSkip_);
}

} // namespace screens
