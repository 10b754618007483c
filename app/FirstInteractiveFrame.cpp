#include "FirstInteractiveFrame.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneLoader.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/ISceneController.h"
#include "framework/transitions/BaseLoadingScene.h"

namespace app {

namespace {

// The menu has entered and no loading screen is left over it: a touch reaches the home
// screen's buttons (the cover swallows touches until it has faded out and gone).
bool HomeScreenUncovered(engine::Engine& engine) {
  framework::BaseContext* context = framework::BaseContext::Instance();
  if (!context || context->IsLoading() || !context->CurrentSceneController().IsEnter()) return false;
  for (engine::Scene* scene : engine.Scenes().Scenes()) {
    for (engine::GameObject* root : scene->RootObjects()) {
      if (root->GetComponentInChildren<framework::BaseLoadingScene>()) return false;
    }
  }
  return true;
}

} // namespace

FirstInteractiveFrame::FirstInteractiveFrame(engine::Engine& engine, engine::SceneLoader& loader, bool quitWhenReached)
    : engine_(engine), quitWhenReached_(quitWhenReached) {
  startPlaying_ = framework::Callback<>([this] { Reach("level play"); });
  // Permanent: the gameplay scene's exit empties the scene listeners.
  framework::EventBus::AddListener(framework::EventKey::StartPlaying, startPlaying_, true);
  sceneLoaded_ = loader.SceneLoaded().Subscribe([this](engine::Scene* scene) {
    if (scene && scene->Name() == "Menu") menuLoaded_ = true;
  });
  endOfFrameSystem_ = engine_.AddSystem(engine::FramePhase::EndOfFrame, 1000, [this] {
    if (menuLoaded_ && !Reached() && HomeScreenUncovered(engine_)) Reach("home screen");
  });
}

FirstInteractiveFrame::~FirstInteractiveFrame() {
  engine_.RemoveSystem(endOfFrameSystem_);
  try {
    framework::EventBus::RemoveListener(framework::EventKey::StartPlaying, startPlaying_, true);
  } catch (const framework::ListenerException&) {
    // The permanent table was emptied already: nothing of ours is left to remove.
  }
}

void FirstInteractiveFrame::Reach(std::string_view what) {
  if (Reached()) return;
  frame_ = engine::Time::FrameCount();
  what_ = what;
  engine::Log::Info("First interactive frame: " + std::to_string(frame_) + " (" + std::string(what) + ")");
  // The frame still runs to its end and is drawn; the loop stops after it.
  if (quitWhenReached_) engine_.RequestQuit();
}

} // namespace app
