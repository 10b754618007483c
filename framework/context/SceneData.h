#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/templates/Template.h"

namespace framework {

// One entry of the scene table: the engine scene to load, the controller type that
// names it, and the templates of its loading screen and transitions. The loading screen
// and exit transition are shown while leaving this scene; the enter transition when it
// has been entered.
class SceneData {
public:
  SceneData() = default;
  SceneData(std::string sceneName, std::optional<std::type_index> sceneType, engine::TemplateRef loadingScenePrefab,
            engine::TemplateRef enterTransitionPrefab, engine::TemplateRef exitTransitionPrefab)
      : _sceneName(std::move(sceneName)), _sceneType(sceneType), _loadingScenePrefab(std::move(loadingScenePrefab)),
        _enterTransitionPrefab(std::move(enterTransitionPrefab)),
        _exitTransitionPrefab(std::move(exitTransitionPrefab)) {}

  template <class TController>
  static std::shared_ptr<const SceneData> Of(std::string sceneName, engine::TemplateRef loadingScenePrefab,
                                             engine::TemplateRef enterTransitionPrefab,
                                             engine::TemplateRef exitTransitionPrefab) {
    return std::make_shared<const SceneData>(std::move(sceneName), std::type_index(typeid(TController)),
                                             std::move(loadingScenePrefab), std::move(enterTransitionPrefab),
                                             std::move(exitTransitionPrefab));
  }

  const std::string& SceneName() const { return _sceneName; }
  // Empty when the entry was authored without one.
  const std::optional<std::type_index>& SceneType() const { return _sceneType; }
  const engine::TemplateRef& LoadingScenePrefab() const { return _loadingScenePrefab; }
  const engine::TemplateRef& EnterTransitionPrefab() const { return _enterTransitionPrefab; }
  const engine::TemplateRef& ExitTransitionPrefab() const { return _exitTransitionPrefab; }

private:
  std::string _sceneName;
  std::optional<std::type_index> _sceneType;
  engine::TemplateRef _loadingScenePrefab;
  engine::TemplateRef _enterTransitionPrefab;
  engine::TemplateRef _exitTransitionPrefab;
};

} // namespace framework
