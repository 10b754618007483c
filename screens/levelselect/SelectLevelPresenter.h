#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "game/player/LevelProgression.h"
#include "screens/levelselect/SelectLevelView.h"

namespace screens {

// Every level up to the furthest reached can be played again: one button per level,
// passed, current or locked. Choosing one makes it the current level and plays it.
class SelectLevelPresenter : public framework::BaseViewPresenter<> {
public:
  static constexpr const char* kViewTemplate = "Templates/Screens/LevelSelect/SelectLevelView";

  SelectLevelPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                       game::LevelProgression& levelProgression);

  // The furthest level reached never falls below the current one.
  void UpdateSelectCurrentLevelId();
  void UpdateLevelsState();
  // A label of a level not above the furthest reached plays it; any other does nothing.
  void SelectLevelHandler(const std::string& idLevelText);

  SelectLevelView* View() const {
    EnsureViews();
    return view_.Get();
  }

protected:
  void AddViews() override;
  void AddChildren() override {}
  void OnShow() override;

private:
  game::LevelProgression& levelProgression_;
  engine::Ref<SelectLevelView> view_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
