#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/templates/Template.h"

namespace engine {

class Engine;
class Scene;

// One asynchronous single-scene load. Progress climbs to 0.9 over a few frames and is
// held there while allowSceneActivation is off; activation swaps the scenes, then
// progress is 1 and isDone is on.
class AsyncOperation {
public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  // Once, right after the scene has been activated.
  Event<> completed;

  const std::string& SceneName() const { return sceneName_; }

private:
  friend class SceneLoader;
  std::string sceneName_;
};

// Named scenes and their asynchronous loads, bound to one engine. A scene is registered
// as a builder (fills a fresh Scene) or as an object template (instantiated as its one
// root). Loading replaces the active scene: the new one is built and made active, then
// the old one is unloaded; objects marked to survive loads stay.
class SceneLoader {
public:
  using Builder = std::function<void(Scene&)>;

  // Frames that a load needs to reach 0.9.
  static constexpr int kDefaultLoadFrames = 3;

  explicit SceneLoader(Engine& engine, int loadFrames = kDefaultLoadFrames);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // The most recently made live loader, or null.
  static SceneLoader* Current();

  // Registering a name again replaces it.
  void Register(std::string name, Builder builder);
  void RegisterTemplate(std::string name, TemplateRef sceneTemplate);
  bool Has(std::string_view name) const;

  // Null, logged, for an unregistered name. Loads run one after another, in request
  // order, advancing once per frame at the end of the update step.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  // After every activated load, with the new active scene.
  Event<Scene*>& SceneLoaded() { return sceneLoaded_; }
  bool IsLoading() const { return !queue_.empty(); }

private:
  void Advance();
  void Activate(AsyncOperation& operation);

  Engine& engine_;
  int loadFrames_;
  std::uint64_t systemId_ = 0;
  std::unordered_map<std::string, Builder> builders_;
  std::deque<std::shared_ptr<AsyncOperation>> queue_;
  Event<Scene*> sceneLoaded_;
  SceneLoader* previous_ = nullptr;
};

} // namespace engine
