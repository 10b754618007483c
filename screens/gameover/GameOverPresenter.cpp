/*
 * Runs the lost-level screen, from the GameOver event to one of two ends. Showing it starts a
 * linear tween that feeds the remaining seconds to the view and, on completion, calls the same
 * handler as the give-up button, which reloads the level. A reward hides the screen and broadcasts
 * LevelComplete instead. countdown_ is shared by these paths, and hiding or giving up kills it
 * first, so a stopped count cannot reload later.
 */
#include "screens/gameover/GameOverPresenter.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "framework/Callback.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/BaseSceneController.h"
#include "screens/common/SceneRoutes.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

GameOverPresenter::GameOverPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                     services::IAdAdapter& ads, framework::DialogManager* dialogManager)
    : BaseViewPresenter(scenePresenter, transform), ads_(ads), dialogManager_(dialogManager),
      gate_(ads, dialogManager) {
  BuildViewsOnFirstUse();
}

void GameOverPresenter::AddViews() {
  EnsureViewTemplate<GameOverView>(GetTransform(), kViewTemplate);
  view_ = AddView<GameOverView>(true);
  if (view_) {
    hintClick_ = view_->OnHintClick.Subscribe([this] { HintHandler(); });
    giveUpClick_ = view_->OnGiveUpClick.Subscribe([this] { GiveUpHandler(); });
  }
}

void GameOverPresenter::OnInitialize() {
  // A scene listener: it goes with the scene.
  std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
  // The weak pointer keeps the listener from holding the presenter alive. It is taken here because
  // weak_from_this is still empty in a constructor.
  framework::EventBus::AddListener(framework::EventKey::GameOver, framework::Callback<>([weak] {
                                     if (auto self = weak.lock())
                                       static_cast<GameOverPresenter&>(*self).GameOverHandler();
                                   }));
}

void GameOverPresenter::GameOverHandler() { Show(); }

void GameOverPresenter::OnShow() {
  if (view_) view_->SetActiveGiveUp(true);
  gate_.Listen([this](const services::RewardData&) { RewardHandler(); });

  // Ends a count left from an earlier show, so that two never run together.
  countdown_.Kill();
  if (!view_) return;
  const float seconds = view_->GetTimeCountDown();
  engine::Log::Info("Game over: the level starts again in " + std::to_string(static_cast<int>(seconds)) + " s");
  view_->SetTime(seconds);
  // The tween's getter and setter share this value, and shared ownership keeps it valid for as
  // long as either lambda exists.
  auto left = std::make_shared<float>(seconds);
  engine::Ref<GameOverView> view(view_);
  std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
  // Runs from the full length to 0 over that many seconds, so with linear easing a count of 10
  // falls by 1 each second.
  countdown_ = engine::To<float>([left] { return *left; },
                                 [left, view](float value) {
                                   *left = value;
                                   if (view) view->SetTime(value);
                                 },
                                 0.0f, seconds);
  countdown_.SetEase(engine::Ease::Linear).SetTarget(engine::TweenTarget(view_.Get())).OnComplete([weak] {
    if (auto self = weak.lock()) static_cast<GameOverPresenter&>(*self).GiveUpHandler();
  });
}

void GameOverPresenter::OnHide() {
  // Stops the count without reloading.
  countdown_.Kill();
  // An empty handle makes Countdown() report that nothing is running.
  countdown_ = {};
  gate_.StopListening();
}

void GameOverPresenter::HintHandler() { gate_.Request(kSkipRewardId, kSkipPlacement); }

void GameOverPresenter::GiveUpHandler() {
  countdown_.Kill();
  countdown_ = {};
  framework::BaseContext* context = Context();
  if (SceneRoutes::Gameplay()) {
    (void)SceneRoutes::LoadGameplay(context); // logged there; the screen stays
    return;
  }
  // Without a route, the scene this screen lives in is the level's scene.
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  // Either step can be null, so both the controller and the context are checked before the load.
  framework::BaseSceneController<>* controller = scenePresenter ? scenePresenter->SceneController() : nullptr;
  if (!controller || !context) {
    engine::Log::Error("GameOverPresenter: no scene to reload");
    return;
  }
  // typeid on the dereferenced pointer gives the controller's dynamic type, so the actual scene is
  // loaded and not the base class.
  context->LoadSceneTypeAsync(std::type_index(typeid(*controller)));
}

void GameOverPresenter::RewardHandler() {
  // Hidden before the broadcast, so the countdown is already stopped when the listeners react to
  // the completed level.
  Hide();
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
}

} // namespace screens
