#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/Callback.h"
#include "mansion/intro/IntroLevel.h"
#include "mansion/intro/MansionIntroView.h"
#include "mansion/screen/MansionPresenter.h"

namespace mansion {

// The first visit: a short scripted scene in the intro scenery, then the mansion with a
// single offer, the free decor, a dialog bubble and a tutorial hand; placing it hides the
// hand and shows the next-level button.
class MansionIntroPresenter : public MansionPresenter {
public:
  static constexpr const char* kIntroViewTemplate = "Templates/Screens/Mansion/MansionIntroView";
  static constexpr const char* kTutorialHand = "Prefabs/Mansion/TutorialHandScale";
  static constexpr const char* kDialogId = "L_Mansion_D2";
  // Announced when the intro starts.
  static constexpr const char* kFlow = "Mansion";
  static constexpr float kIntroZoom = 4.0f;
  static constexpr float kMansionZoom = 8.0f;

  using MansionPresenter::MansionPresenter;
  ~MansionIntroPresenter() override;

  MansionIntroView* IntroView() const { return introView_.Get(); }
  engine::GameObject* TutorialHand() const { return tutorialHand_.Get(); }
  // The script's "lvcom": the mansion, its dialog and the tutorial hand.
  void LevelCompleteHandler();

protected:
  void AddViews() override;
  void OnShow() override;
  void OnExit() override;
  void OnDecor(game::Decor& decor, bool ad) override;

private:
  void UnlockDecorHandlerIntro();
  void RemoveListener();

  engine::Ref<MansionIntroView> introView_;
  std::unique_ptr<IIntroLevel> luaEnv_;
  engine::Ref<engine::GameObject> tutorialHand_;
  bool listening_ = false;
};

} // namespace mansion
