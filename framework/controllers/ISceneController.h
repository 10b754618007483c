#pragma once

#include "framework/controllers/SceneFlowForward.h"

namespace framework {

// One per scene: the context initializes it with itself, asks it for assets to preload,
// enters it, runs it once per frame while entered, tells it about focus changes and
// exits it when the next scene change starts.
class ISceneController {
public:
  virtual ~ISceneController() = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsEnter() const = 0;
  virtual void Initialize(BaseContext& context) = 0;
  virtual void RequestAssets() = 0;
  virtual void Enter() = 0;
  virtual void Exit(bool reload) = 0;
  virtual void Execute() = 0;
  virtual void Focus() = 0;
  virtual void Unfocus() = 0;

protected:
  ISceneController() = default;
  ISceneController(const ISceneController&) = default;
  ISceneController& operator=(const ISceneController&) = default;
};

} // namespace framework
