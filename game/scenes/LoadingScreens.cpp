/*
 * Drives two loading screens and a wipe transition with tweens and hands their objects back to the
 * pool when they finish. Because a pooled object can be started again, each start kills the tween
 * of the earlier use and resets what is shown. The callbacks hold engine references and test them
 * before use, since a tween or delayed call can fire when its target is gone. The registration at
 * the end lets object templates fill in the public fields.
 */
#include "game/scenes/LoadingScreens.h"

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/ValueTween.h"
#include "framework/context/TransitionFxController.h"
#include "framework/transitions/PoolAccess.h"

namespace game {

namespace {

framework::TransitionFxController* Effect() { return framework::TransitionFxController::DoesInstanceExist(); }

// A component named in a template by the path of its object.
template <class T> void ReadComponent(engine::ComponentFields& f, const char* key, engine::Ref<T>& out) {
  // The template names an object, so the component has to be fetched from it. A key that is
  // missing or leads to no object leaves `out` as it was.
  engine::Ref<engine::GameObject> object;
  if (f.Read(key, object) && object) out = engine::Ref<T>(object->GetComponent<T>());
}

} // namespace

ImageLoadingScene::~ImageLoadingScene() { fill_.Kill(); }

void ImageLoadingScene::StartLoading(framework::BaseContext& context) {
  BaseLoadingScene::StartLoading(context);
  loadingComplete = false;
  // The old tween stops before the bar is emptied; otherwise it would go on writing its own
  // amounts over the zero.
  fill_.Kill();
  if (engine::ui::Image* bar = slider.Get()) bar->SetFillAmount(0);
  engine::Ref<engine::ui::Image> bar = slider;
  engine::Ref<ImageLoadingScene> self(this);
  // The fill also serves as the timer for the minimum stay. It is created even without a bar, with
  // 0 standing in for the amount, so the completion step that leads back to the pool does not
  // depend on the image.
  fill_ = engine::To<float>([bar] { return bar ? bar->FillAmount() : 0.0f; },
                            [bar](float amount) {
                              if (bar) bar->SetFillAmount(amount);
                            },
                            1.0f, duration);
  fill_.SetTarget(engine::TweenTarget(this)).OnComplete([self] {
    // The task is kept in a member so that the wait outlives this callback. With a duration of 1
    // second, loading that ends at 0.4 seconds lets the screen go at about 1 second; loading that
    // ends at 3 seconds holds it until the next check after that.
    if (self) self->waiting_ = self->WaitAndReturn(self);
  });
}

engine::Task<void> ImageLoadingScene::WaitAndReturn(engine::Ref<ImageLoadingScene> self) {
  // The reference is tested again after each frame, because the screen may have been destroyed
  // while the coroutine was suspended.
  while (self && !self->loadingComplete) {
    engine::Task<void> frame = engine::NextFrame();
    co_await frame;
  }
  if (self) framework::ReturnToPool(self->Owner());
}

void ImageLoadingScene::EndLoading() {
  BaseLoadingScene::EndLoading();
  // Only raises the flag. The return to the pool is left to WaitAndReturn, which starts once the
  // bar is full, so an early end cannot cut the fill short.
  loadingComplete = true;
}

FadeImageLoadingScene::~FadeImageLoadingScene() { fade_.Kill(); }

void FadeImageLoadingScene::Awake() {
  BaseLoadingScene::Awake();
  // The template's opacity, which every reuse from the pool starts from again.
  if (engine::ui::CanvasGroup* group = bgImage.Get()) templateAlpha_ = group->Alpha();
}

void FadeImageLoadingScene::StartLoading(framework::BaseContext& context) {
  BaseLoadingScene::StartLoading(context);
  // A fade left from the previous use would keep lowering the opacity, so it is killed before the
  // template's value is restored.
  fade_.Kill();
  if (engine::ui::CanvasGroup* group = bgImage.Get()) group->SetAlpha(templateAlpha_);
}

void FadeImageLoadingScene::EndLoading() {
  BaseLoadingScene::EndLoading();
  engine::Ref<engine::ui::CanvasGroup> group = bgImage;
  engine::Ref<engine::GameObject> owner(Owner());
  // With no group there is nothing to fade and no tween to wait for, so the object goes back at
  // once.
  if (!group) {
    framework::ReturnToPool(Owner());
    return;
  }
  // The fade starts from the opacity the group has now, not from 1: a template at 0.8 goes from
  // 0.8 to 0 over `fadeDuration`.
  fade_ = engine::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                            [group](float alpha) {
                              if (group) group->SetAlpha(alpha);
                            },
                            0.0f, fadeDuration);
  fade_.SetTarget(engine::TweenTarget(this)).OnComplete([owner] {
    if (engine::GameObject* object = owner.Get()) framework::ReturnToPool(object);
  });
}

WipeSceneTransition::~WipeSceneTransition() {
  wipe_.Kill();
  if (endCall_ != 0) engine::ValueTween::Cancel(endCall_);
}

void WipeSceneTransition::StartTransition() {
  BaseSceneTransition::StartTransition();
  wipe_.Kill();
  // An end call still pending from the last use would switch the effect off and return this object
  // to the pool in the middle of the new wipe. Zero means that no call has been scheduled.
  if (endCall_ != 0) engine::ValueTween::Cancel(endCall_);
  endCall_ = 0;
  // Progress 1 is fully covered and 0 fully open, so FadeIn runs from 0 to 1 and FadeOut from 1 to
  // 0.
  const bool cover = fadeMode == framework::FadeMode::FadeIn;
  const float from = cover ? 0.0f : 1.0f;
  const float to = cover ? 1.0f : 0.0f;
  if (auto* effect = Effect()) {
    // The starting progress is set before the effect is switched on, so it never begins with the
    // value an earlier wipe left behind.
    effect->SetTransitionProgress(from);
    effect->SetTransitioning(true);
  }
  // The tween needs a value to read back as well as one to write. Both callbacks share this one,
  // so the wipe keeps running and completes even when there is no effect to show it.
  auto progress = std::make_shared<float>(from);
  engine::Ref<WipeSceneTransition> self(this);
  wipe_ = engine::To<float>([progress] { return *progress; },
                            [progress, self](float value) {
                              *progress = value;
                              if (auto* effect = Effect()) effect->SetTransitionProgress(value);
                              if (self) self->SetProgress(value);
                            },
                            to, duration);
  wipe_.SetTarget(engine::TweenTarget(this)).OnComplete([self] {
    if (self) self->SetDone(true);
  });
}

void WipeSceneTransition::EndTransition() {
  BaseSceneTransition::EndTransition();
  engine::Ref<engine::GameObject> owner(Owner());
  // The effect stays on for another half second before it is switched off and the object is
  // returned. The id is kept so that a restart or the destructor can cancel the call.
  endCall_ = engine::ValueTween::DelayedCall(0.5f, [owner] {
               if (auto* effect = Effect()) effect->SetTransitioning(false);
               if (engine::GameObject* object = owner.Get()) framework::ReturnToPool(object);
             }).Id();
}

void RegisterSceneScreenComponents() {
  engine::RegisterComponent<ImageLoadingScene>("ImageLoadingScene",
                                               [](ImageLoadingScene& s, engine::ComponentFields& f) {
                                                 ReadComponent(f, "slider", s.slider);
                                                 f.Read("duration", s.duration);
                                               });
  engine::RegisterComponent<FadeImageLoadingScene>("FadeImageLoadingScene",
                                                   [](FadeImageLoadingScene& s, engine::ComponentFields& f) {
                                                     ReadComponent(f, "bgImage", s.bgImage);
                                                     f.Read("fadeDuration", s.fadeDuration);
                                                   });
  engine::RegisterComponent<WipeSceneTransition>(
      "WipeSceneTransition", [](WipeSceneTransition& s, engine::ComponentFields& f) {
        std::string mode;
        // A missing key keeps the default mode silently; an unknown text keeps it too, but with a
        // warning.
        if (f.Read("fadeMode", mode)) {
          if (mode == "FadeIn") {
            s.fadeMode = framework::FadeMode::FadeIn;
          } else if (mode == "FadeOut") {
            s.fadeMode = framework::FadeMode::FadeOut;
          } else {
            engine::Log::Warning("WipeSceneTransition: fadeMode " + mode + " is not FadeIn or FadeOut");
          }
        }
        f.Read("duration", s.duration);
      });
}

} // namespace game
