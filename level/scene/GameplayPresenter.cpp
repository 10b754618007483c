/*
 * Creates the screens over level play from the scene's game context and keeps the level caption
 * and replay button working. Initialize sets up what is needed from the start; CheckShowUI can be
 * called again later and adds the screens that have become due. The later Initialize and Init
 * methods look with HasViewPresenter first, so repeated calls do not add a second screen. Without
 * a context they do nothing.
 */
#include "level/scene/GameplayPresenter.h"

#include "engine/async/WorkScope.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/utils/StringNumber.h"
#include "framework/utils/TextCase.h"
#include "game/config/SheetConfig.h"
#include "game/context/GameContext.h"
#include "level/scene/GameplayScene.h"
#include "mansion/renters/RenterPresenter.h"
#include "screens/common/SceneRoutes.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/gameover/GameOverPresenter.h"
#include "screens/hint/HintPresenter.h"
#include "screens/language/SelectLanguagePresenter.h"
#include "screens/levelcomplete/LevelCompletePresenter.h"
#include "screens/shop/SkinPresenter.h"
#include "screens/skinreward/ClaimSkinPresenter.h"

namespace level {

// Asked from the scene on each use, not stored; null when there is no scene controller.
game::GameContext* GameplayPresenter::Context() const {
  GameplayScene* scene = SceneController();
  return scene ? scene->Context() : nullptr;
}

void GameplayPresenter::Initialize(GameplayScene& scene) {
  game::GameContext* context = scene.Context();
  // Leaves everything unset, including the replay button, when the scene has no context.
  if (!context) return;
  // The handler captures this, so the subscription is held in a member and released in Exit.
  if (replayButton) replayClick_ = replayButton->onClick.Subscribe([this] { ReplayClicked(); });

  engine::Transform* root = GetTransform();
  // The counter adds itself, over its own view.
  resourcePresenter_ = screens::ResourcePresenter::Create(*this, context->CurrencyRepo());
  AddViewPresenter(screens::LevelCompletePresenter::Create(*this, root, *context));
  AddViewPresenter(std::make_shared<screens::GameOverPresenter>(*this, root, context->Ads(), context->DialogManager()));
  // Never shown here: made for the saved language it puts right (one outside the game's
  // five becomes the default) before that language is applied.
  AddViewPresenter(std::make_shared<screens::SelectLanguagePresenter>(*this, root, context->ActorRepo(),
                                                                      context->PlayerData(), context->SaveManager()));

  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    // Must follow the creation of the language presenter above, which may correct LanguageCurrent,
    // and precede UpdateLevelText below, which fetches a localized word.
    localization->SetLanguage(context->PlayerData().LanguageCurrent);
    localization->ApplyCurrentLanguage();
  }
  CheckShowUI(*context);
  UpdateLevelText(context->LevelProgression().CurrentStageId());
}

void GameplayPresenter::ReplayClicked() {
  // A full reload of the scene, not the in-place reset.
  (void)screens::SceneRoutes::LoadGameplay(Context()); // logged there; the level stays
}

void GameplayPresenter::CheckShowUI() {
  if (game::GameContext* context = Context()) CheckShowUI(*context);
}

// The two screens are judged independently. The end screen needs LastLevel(); the hint needs the
// current stage to have reached the configured value. With UnlockSkipLevel at 5, stage 4 adds no
// hint and stage 5 does. If that value is missing from the configuration, no hint is added here.
void GameplayPresenter::CheckShowUI(game::GameContext& context) {
  if (!HasViewPresenter<screens::EndGamePresenter>() && context.LevelProgression().LastLevel()) {
    screens::EndGamePresenter::GetOrCreate(*this, context.PlayerData(), context.LevelProgression(),
                                           context.SaveManager());
  }
  if (!HasViewPresenter<screens::HintPresenter>()) {
    auto unlock = context.ConfigRepository().GetValue(game::ConfigKey::UnlockSkipLevel);
    if (unlock && context.LevelProgression().CurrentStageId() >= unlock->Int()) InitializeHintView();
  }
}

// Does not test the unlock stage itself; that condition is in CheckShowUI, so a direct call adds
// the hint at any stage.
void GameplayPresenter::InitializeHintView() {
  game::GameContext* context = Context();
  if (!context || HasViewPresenter<screens::HintPresenter>()) return;
  AddViewPresenter(
      std::make_shared<screens::HintPresenter>(*this, GetTransform(), context->Ads(), context->DialogManager()));
}

void GameplayPresenter::InitializeSkinRewardView() {
  game::GameContext* context = Context();
  if (!context || HasViewPresenter<screens::ClaimSkinPresenter>()) return;
  // Create may return null; nothing is added then, and a later call tries again.
  if (auto claimSkin = screens::ClaimSkinPresenter::Create(*this, GetTransform(), *context)) {
    AddViewPresenter(claimSkin);
  }
}

void GameplayPresenter::InitializeRenterView() {
  game::GameContext* context = Context();
  if (!context || HasViewPresenter<mansion::RenterPresenter>()) return;
  // Made for the scene, not for the level that asked: a replay must not end it.
  engine::ScopeGuard root{engine::ScopeRef()};
  // Has to run while the guard above is alive, so that work started during creation falls under
  // the empty scope.
  AddViewPresenter(mansion::RenterPresenter::Create(*this, GetTransform(), *context));
}

void GameplayPresenter::InitSkinView() {
  game::GameContext* context = Context();
  if (!context || HasViewPresenter<screens::SkinPresenter>()) return;
  AddViewPresenter(screens::SkinPresenter::Create(*this, GetTransform(), *context));
}

void GameplayPresenter::ShowSkinShop() {
  InitSkinView();
  // Checked again because InitSkinView adds nothing when there is no context.
  if (HasViewPresenter<screens::SkinPresenter>()) GetViewPresenter<screens::SkinPresenter>()->Show();
}

// Returns false when no renter screen could be made, so the caller can tell that nothing was
// shown.
bool GameplayPresenter::ShowRenterOffer() {
  InitializeRenterView();
  if (!HasViewPresenter<mansion::RenterPresenter>()) return false;
  // The guard inside InitializeRenterView ended when that method returned, so showing the screen
  // needs its own.
  engine::ScopeGuard root{engine::ScopeRef()};
  GetViewPresenter<mansion::RenterPresenter>()->Show();
  return true;
}

void GameplayPresenter::UpdateLevelText(int stageId) {
  if (!levelText) return;
  // Stays as the caption word when no localization service is registered, giving "LEVEL 3" for
  // stage 3.
  std::string word = "Level";
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    word = localization->GetLocalizedString("Level");
  }
  levelText->SetText(framework::TextCase::ToUpper(word) + " " + framework::StringNumber::IntToText(stageId));
}

void GameplayPresenter::ShowLevelTextView() {
  if (levelText) levelText->Owner()->SetActive(true);
}

void GameplayPresenter::ShowResourceView() {
  if (resourcePresenter_) resourcePresenter_->Show();
}

// The caption is only deactivated, not destroyed, so ShowLevelTextView can bring it back.
// Resetting the subscription stops replay clicks from reaching this presenter after it has exited.
void GameplayPresenter::Exit() {
  BaseScenePresenter::Exit();
  replayClick_.Reset();
  if (levelText) levelText->Owner()->SetActive(false);
}

} // namespace level
