#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/transitions/BaseLoadingScene.h"
#include "framework/transitions/BaseSceneTransition.h"
#include "framework/transitions/FadeTransition.h"

namespace game {

// A filled bar that runs by time alone: the screen stays at least `duration` seconds, and
// until the scene change has ended, whichever is later.
class ImageLoadingScene : public framework::BaseLoadingScene {
public:
  engine::Ref<engine::ui::Image> slider;
  float duration = 1.0f;
  bool loadingComplete = false;

  ~ImageLoadingScene() override;
  void StartLoading(framework::BaseContext& context) override;
  void LoadingProgress(float) override {}
  void EndLoading() override;

private:
  engine::Task<void> WaitAndReturn(engine::Ref<ImageLoadingScene> self);

  engine::Tween fill_;
  engine::Task<void> waiting_;
};

// Content that is visible while the scene loads and fades out at the end.
class FadeImageLoadingScene : public framework::BaseLoadingScene {
public:
  engine::Ref<engine::ui::CanvasGroup> bgImage;
  float fadeDuration = 0.5f;

  ~FadeImageLoadingScene() override;
  void StartLoading(framework::BaseContext& context) override;
  void LoadingProgress(float) override {}
  void EndLoading() override;

protected:
  void Awake() override;

private:
  float templateAlpha_ = 1.0f;
  engine::Tween fade_;
};

// Covers (FadeIn) or uncovers (FadeOut) the screen through the scene's transition effect.
class WipeSceneTransition : public framework::BaseSceneTransition {
public:
  framework::FadeMode fadeMode = framework::FadeMode::FadeIn;
  float duration = 0.5f;

  ~WipeSceneTransition() override;
  void StartTransition() override;

protected:
  void EndTransition() override;

private:
  engine::Tween wipe_;
  int endCall_ = 0;
};

// Registers the three for object templates.
void RegisterSceneScreenComponents();

} // namespace game
