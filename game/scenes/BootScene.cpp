/*
 * Leaves records in short-term memory for the scene that comes next, then picks gameplay or menu
 * from the player's progress and asks the context to load it. The records go in before the load
 * request, so the next scene can find them.
 */
#include "game/scenes/BootScene.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneRoutes.h"

namespace game {

void BootScene::OnEnter() {
  GameContext* context = Context();
  framework::ShortTermMemory& memory = context->ShortTermMemory();
  memory.Remember(std::make_shared<BootSceneMem>());
  const PlayerData& player = context->PlayerData();
  if (!player.FirstSession()) memory.Remember(std::make_shared<ShowStartAd>());

  // A returning player still on stage 1 also goes to gameplay; a returning player on stage 5 goes
  // to the menu.
  bool toGameplay = context->LevelProgression().CurrentStageId() == 1 || player.FirstSession();
  if (toGameplay && !context->GameDataLoaded()) {
    // There is no level to play; the home screen is the one place that needs none.
    engine::Log::Error("Boot: without the game data there is no level to play");
    toGameplay = false;
  }
  const auto route = toGameplay ? SceneRoutes::Gameplay() : SceneRoutes::Menu();
  if (!route) {
    engine::Log::Error(std::string("Boot: no ") + (toGameplay ? "gameplay" : "menu") + " scene to route to");
    return;
  }
  engine::Log::Info(std::string("Boot: a ") + (player.FirstSession() ? "new" : "returning") + " player goes to the " +
                    (toGameplay ? "gameplay" : "menu") + " scene");
  context->LoadSceneTypeAsync(*route);
}

} // namespace game
