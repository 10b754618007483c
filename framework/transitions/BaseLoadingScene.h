#pragma once

#include "engine/core/Component.h"
#include "framework/controllers/SceneFlowForward.h"

namespace framework {

// A pooled screen shown while the next scene loads, with a progress value. It survives
// the scene load it is shown across.
class BaseLoadingScene : public engine::Component {
public:
  ~BaseLoadingScene() override;

  // Right after the loading screen is spawned.
  virtual void StartLoading(BaseContext& context);
  // Once, after the enter transition has started and before the new controller enters.
  // Derived loading screens hide and hand themselves back here.
  virtual void EndLoading();
  // Once per frame: 0.05 to 0.5 while the engine loads, 0.5 to 1 while preloading.
  virtual void LoadingProgress(float percentage) = 0;

protected:
  BaseLoadingScene();

  void Awake() override;
};

} // namespace framework
