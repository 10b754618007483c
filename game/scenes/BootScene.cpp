#include "game/scenes/BootScene.h"

#include "engine/core/Log.h"

namespace game {

namespace {

std::optional<std::type_index> g_gameplay;
std::optional<std::type_index> g_menu;

} // namespace

void BootScene::SetRoutes(std::type_index gameplay, std::type_index menu) {
  g_gameplay = gameplay;
  g_menu = menu;
}

void BootScene::OnEnter() {
  GameContext* context = Context();
  context->ShortTermMemory().Remember(std::make_shared<BootSceneMem>());
  const PlayerData& player = context->PlayerData();
  if (!player.FirstSession()) context->ShortTermMemory().Remember(std::make_shared<ShowStartAd>());

  const bool toGameplay = context->LevelProgression().CurrentStageId() == 1 || player.FirstSession();
  const auto& route = toGameplay ? g_gameplay : g_menu;
  if (!route) {
    engine::Log::Error(std::string("Boot: no ") + (toGameplay ? "gameplay" : "menu") + " scene to route to");
    return;
  }
  engine::Log::Info(std::string("Boot: a ") + (player.FirstSession() ? "new" : "returning") + " player goes to the " +
                    (toGameplay ? "gameplay" : "menu") + " scene");
  context->LoadSceneTypeAsync(*route);
}

} // namespace game
