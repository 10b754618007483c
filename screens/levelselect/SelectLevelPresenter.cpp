/*
 * Builds the level buttons, paints them by progress and starts the level that is chosen. A press
 * travels as label text from button to view to the handler here, which parses and range-checks it
 * before it changes the current level. Showing first raises the furthest level, then paints
 * against it; in the other order the buttons would show the old progress.
 */
#include "screens/levelselect/SelectLevelPresenter.h"

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"
#include "screens/common/SceneRoutes.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

SelectLevelPresenter::SelectLevelPresenter(framework::BaseScenePresenter<>& scenePresenter,
                                           engine::Transform* transform, game::LevelProgression& levelProgression)
    : BaseViewPresenter(scenePresenter, transform), levelProgression_(levelProgression) {
  BuildViewsOnFirstUse();
}

void SelectLevelPresenter::AddViews() {
  EnsureViewTemplate<SelectLevelView>(GetTransform(), kViewTemplate);
  view_ = AddView<SelectLevelView>(true);
  SelectLevelView* view = view_.Get();
  if (!view) return;
  subscriptions_.push_back(view->OnClickHome.Subscribe([this] { Hide(); }));
  subscriptions_.push_back(
      view->OnClickSelectLevel.Subscribe([this](const std::string& label) { SelectLevelHandler(label); }));
  // One button fewer than NumberOfLevels: a count of 20 gives buttons for levels 1 to 19.
  view->AddLevelButtons(levelProgression_.NumberOfLevels() - 1);
}

void SelectLevelPresenter::OnShow() {
  if (SelectLevelView* view = view_.Get()) view->SetLabel(GetLocalizedString("Select Level"));
  UpdateSelectCurrentLevelId();
  UpdateLevelsState();
}

void SelectLevelPresenter::UpdateSelectCurrentLevelId() {
  if (levelProgression_.CurrentSelectLevelId() < levelProgression_.CurrentStageId())
    levelProgression_.SetCurrentSelectLevelId(levelProgression_.CurrentStageId());
}

void SelectLevelPresenter::UpdateLevelsState() {
  // This method is public and can run before the first show, so the views are ensured before
  // `view_` is read.
  EnsureViews();
  SelectLevelView* view = view_.Get();
  if (!view) return;
  // With 5 here, levels 1 to 4 look passed, 5 current and 6 onwards locked.
  const int furthest = levelProgression_.CurrentSelectLevelId();
  const auto& buttons = view->Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SelectLevelButtonView* button = buttons[i].Get();
    if (!button) continue;
    const int level = static_cast<int>(i) + 1;
    if (level < furthest) {
      button->SetPassed();
    } else if (level == furthest) {
      button->SetCurrent();
    } else {
      button->SetLock();
    }
  }
}

void SelectLevelPresenter::SelectLevelHandler(const std::string& idLevelText) {
  int level = 0;
  if (!framework::InvariantNumber::TryParse(idLevelText, level)) {
    engine::Log::Warning("Level select: \"" + idLevelText + "\" is no level");
    return;
  }
  // Locked buttons still send their presses, so this check is what stops them. With 5 as the
  // furthest level, "05" goes on and "06" does nothing.
  if (level > levelProgression_.CurrentSelectLevelId() || level < 1) return;
  Hide();
  levelProgression_.SetCurrentLevelId(level);
  (void)SceneRoutes::LoadGameplay(Context()); // logged there; the screen stays
}

} // namespace screens
