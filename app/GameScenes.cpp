#include "GameScenes.h"

#include "PlaceholderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/templates/Templates.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/MenuScene.h"
#include "screens/common/CommonScreenComponents.h"
#include "game/scenes/SceneRoutes.h"
#include "services/network/NetworkMonitor.h"

#include <memory>
#include <vector>

namespace app {

namespace {

// Stand-ins for the gameplay and menu scenes: they say where the player arrived.
class GameplayPlaceholderScene : public framework::BaseSceneController<game::GameContext> {
public:
  void RequestAssets() override {}

protected:
  void OnEnter() override {
    Context()->ShortTermMemory().CheckAndForget<game::BootSceneMem>();
    engine::Log::Info("Entered the gameplay scene at level " +
                      std::to_string(Context()->LevelProgression().CurrentStageId()));
  }
};

class MenuPlaceholderScene : public game::MenuScene {
protected:
  void OnEnter() override {
    game::MenuScene::OnEnter();
    engine::Log::Info("Entered the menu scene at level " +
                      std::to_string(Context()->LevelProgression().CurrentStageId()));
  }
};

engine::TemplateRef NullTransition() {
  static engine::TemplateRef ref = engine::Template::FromBuilder(
      "NullTransition", [](engine::GameObject& root) { root.AddComponent<framework::NullSceneTransition>(); });
  return ref;
}

engine::TemplateRef NullLoading() {
  static engine::TemplateRef ref = engine::Template::FromBuilder(
      "NullLoading", [](engine::GameObject& root) { root.AddComponent<framework::NullLoadingScene>(); });
  return ref;
}

std::vector<std::shared_ptr<const framework::SceneData>> SceneTable() {
  using framework::SceneData;
  return {SceneData::Of<game::BootScene>("Boot", NullLoading(), NullTransition(), NullTransition()),
          SceneData::Of<GameplayPlaceholderScene>("Gameplay", NullLoading(), NullTransition(), NullTransition()),
          SceneData::Of<MenuPlaceholderScene>("Menu", NullLoading(), NullTransition(), NullTransition())};
}

} // namespace

void RegisterGameScenes(engine::SceneLoader& loader, engine::IRenderBackend& backend,
                        std::shared_ptr<engine::sdk::IAdsSdk> adsSdk) {
  game::SceneRoutes::Set<GameplayPlaceholderScene, MenuPlaceholderScene>();
  loader.Register("Boot", [adsSdk](engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("GameContext");
    auto* monitor = object->AddComponent<services::NetworkMonitor>();
    auto* context = object->AddComponent<game::GameContext>();
    context->SetAdsSdk(adsSdk);
    context->SetNetworkMonitor(monitor);
    // The modal dialogs, kept with the context through every scene change.
    if (engine::GameObject* dialogs =
            engine::Templates::Instantiate("Templates/Dialogs/DialogManager", object->GetTransform())) {
      auto* manager = dialogs->GetComponent<framework::DialogManager>();
      // The screens' own dialogs: the notice toast and the rate dialog.
      if (manager) screens::AddCommonScreenDialogs(*manager);
      context->SetDialogManager(manager);
    }
    context->SetSceneData(SceneTable());
    context->SetStartingScene<game::BootScene>();
    scene.CreateGameObject("BootScene")->AddComponent<game::BootScene>();
  });
  loader.Register("Gameplay", [&backend](engine::Scene& scene) {
    BuildPlaceholderScene(scene, backend);
    scene.CreateGameObject("GameplayScene")->AddComponent<GameplayPlaceholderScene>();
  });
  loader.Register("Menu", [&backend](engine::Scene& scene) {
    BuildPlaceholderScene(scene, backend);
    scene.CreateGameObject("MenuScene")->AddComponent<MenuPlaceholderScene>();
  });
}

} // namespace app
