#pragma once

#include <optional>
#include <typeindex>
#include <typeinfo>

namespace framework {
class BaseContext;
}

namespace game {

// The gameplay and menu scenes by controller type. Their controllers live above the game
// and the screens, so the composition names them once at start-up; boot and the screens
// then change scene through here.
class SceneRoutes {
public:
  template <class TGameplay, class TMenu> static void Set() {
    Set(std::type_index(typeid(TGameplay)), std::type_index(typeid(TMenu)));
  }
  static void Set(std::type_index gameplay, std::type_index menu);
  // For tests.
  static void Clear();

  static std::optional<std::type_index> Gameplay();
  static std::optional<std::type_index> Menu();

  // Asks `context` for the scene; false, logged, without a context or a route.
  [[nodiscard]] static bool LoadGameplay(framework::BaseContext* context);
  [[nodiscard]] static bool LoadMenu(framework::BaseContext* context);
};

} // namespace game
