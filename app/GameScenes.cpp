/*
 * Ties each scene name to the code that fills the scene and to the controller, loading cover and
 * transitions used with it. RegisterGameScenes installs the routes and gives the loader one
 * builder per scene. The "Boot" builder creates the context object and hands it the ad SDK, the
 * network monitor, the dialogs and the scene table, so later scene changes draw on what boot set
 * up.
 */
#include "GameScenes.h"

#include <memory>
#include <vector>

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
#include "game/scenes/BootSceneContent.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneRoutes.h"
#include "level/scene/GameplayScene.h"
#include "level/scene/GameplaySceneContent.h"
#include "level/scene/MansionIntroLevel.h"
#include "mansion/scene/MansionComponents.h"
#include "mansion/scene/MansionScene.h"
#include "mansion/scene/MansionSceneContent.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/home/MenuSceneContent.h"
#include "services/network/NetworkMonitor.h"

namespace app {

namespace {

engine::TemplateRef NullTransition() {
  // The static is built on the first call, and later calls return a reference to that same
  // template.
  static engine::TemplateRef ref = engine::Template::FromBuilder(
      "NullTransition", [](engine::GameObject& root) { root.AddComponent<framework::NullSceneTransition>(); });
  return ref;
}

engine::TemplateRef NullLoading() {
  static engine::TemplateRef ref = engine::Template::FromBuilder(
      "NullLoading", [](engine::GameObject& root) { root.AddComponent<framework::NullLoadingScene>(); });
  return ref;
}

// The cover shown while the gameplay or menu scene loads; it fades out once the scene is in.
engine::TemplateRef FadeLoading() { return engine::Templates::Load("Templates/Loading/FadeLoading"); }

// The names must stay in step with those given to loader.Register below: a scene added here also
// needs a builder there. Boot gets the null loading scene, while the other three are covered by
// FadeLoading. The two transitions are null for all four.
std::vector<std::shared_ptr<const framework::SceneData>> SceneTable() {
  using framework::SceneData;
  return {SceneData::Of<game::BootScene>("Boot", NullLoading(), NullTransition(), NullTransition()),
          SceneData::Of<level::GameplayScene>("Gameplay", FadeLoading(), NullTransition(), NullTransition()),
          SceneData::Of<game::MenuScene>("Menu", FadeLoading(), NullTransition(), NullTransition()),
          SceneData::Of<mansion::MansionScene>("Mansion", FadeLoading(), NullTransition(), NullTransition())};
}

} // namespace

void RegisterGameScenes(engine::SceneLoader& loader, std::shared_ptr<engine::sdk::IAdsSdk> adsSdk) {
  // Tells the game code which scene types to use for level play and for the home screen, so it
  // need not name the level type itself.
  game::SceneRoutes::Set<level::GameplayScene, game::MenuScene>();
  mansion::InstallMansionRoutes();
  level::InstallMansionIntroLevel();
  // Capturing the shared pointer by value keeps the SDK alive for as long as the loader holds this
  // builder, beyond the return of this function.
  loader.Register("Boot", [adsSdk](engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("GameContext");
    // The monitor sits on the same object as the context that is given a raw pointer to it.
    auto* monitor = object->AddComponent<services::NetworkMonitor>();
    auto* context = object->AddComponent<game::GameContext>();
    context->SetAdsSdk(adsSdk);
    context->SetNetworkMonitor(monitor);
    // The modal dialogs, kept with the context through every scene change.
    if (engine::GameObject* dialogs =
            engine::Templates::Instantiate("Templates/Dialogs/DialogManager", object->GetTransform())) {
      // The instantiated template may lack this component; the context is then given a null
      // manager.
      auto* manager = dialogs->GetComponent<framework::DialogManager>();
      // The screens' own dialogs: the notice toast and the rate dialog.
      if (manager) screens::AddCommonScreenDialogs(*manager);
      context->SetDialogManager(manager);
    }
    // The table and the starting scene are in place before the boot scene's own content is built.
    context->SetSceneData(SceneTable());
    context->SetStartingScene<game::BootScene>();
    game::BuildBootScene(scene);
  });
  loader.Register("Gameplay", [](engine::Scene& scene) { level::BuildGameplayScene(scene); });
  loader.Register("Menu", [](engine::Scene& scene) { screens::BuildMenuScene(scene); });
  loader.Register("Mansion", [](engine::Scene& scene) { mansion::BuildMansionScene(scene); });
}

} // namespace app
