/*
 * Keeps the two scene routes in one table shared by the whole process, which Set fills and the
 * getters and loaders read. Before Set, and again after Clear, both routes are empty: the getters
 * return nullopt and the loaders log and return false.
 */
#include "game/scenes/SceneRoutes.h"

#include <string>

#include "engine/core/Log.h"
#include "framework/context/BaseContext.h"

namespace game {
namespace {

struct Routes {
  std::optional<std::type_index> gameplay;
  std::optional<std::type_index> menu;
};

Routes& Table() {
  // Built on first use, so a caller can reach the table safely even during static initialization.
  static Routes routes;
  return routes;
}

[[nodiscard]] bool Load(framework::BaseContext* context, const std::optional<std::type_index>& route,
                        const char* name) {
  if (!route) {
    engine::Log::Error(std::string("No ") + name + " scene to load");
    return false;
  }
  if (!context) {
    engine::Log::Error(std::string("No context to load the ") + name + " scene");
    return false;
  }
  // The true that follows means the load was requested, not that the scene has been entered.
  context->LoadSceneTypeAsync(*route);
  return true;
}

} // namespace

void SceneRoutes::Set(std::type_index gameplay, std::type_index menu) { Table() = {gameplay, menu}; }
void SceneRoutes::Clear() { Table() = {}; }
std::optional<std::type_index> SceneRoutes::Gameplay() { return Table().gameplay; }
std::optional<std::type_index> SceneRoutes::Menu() { return Table().menu; }
bool SceneRoutes::LoadGameplay(framework::BaseContext* context) { return Load(context, Table().gameplay, "gameplay"); }
bool SceneRoutes::LoadMenu(framework::BaseContext* context) { return Load(context, Table().menu, "menu"); }

} // namespace game
