#include "engine/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/templates/Templates.h"

namespace engine {
namespace {
SceneLoader* g_current = nullptr;
// Held below 1 until activation, as the flow reads "ready" from it.
constexpr float kReadyProgress = 0.9f;
// After component updates and before the scheduler step, so a routine sees this frame's value.
constexpr int kSystemOrder = 1000;
} // namespace

SceneLoader::SceneLoader(Engine& engine, int loadFrames)
    : engine_(engine), loadFrames_(std::max(1, loadFrames)), previous_(g_current) {
  g_current = this;
  systemId_ = engine_.AddSystem(FramePhase::Update, kSystemOrder, [this] { Advance(); });
}

SceneLoader::~SceneLoader() {
  if (Engine::TryCurrent() == &engine_) engine_.RemoveSystem(systemId_);
  if (g_current == this) g_current = previous_;
}

SceneLoader* SceneLoader::Current() { return g_current; }

void SceneLoader::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneLoader::RegisterTemplate(std::string name, TemplateRef sceneTemplate) {
  Register(std::move(name), [sceneTemplate](Scene&) { Templates::Instantiate(sceneTemplate); });
}

bool SceneLoader::Has(std::string_view name) const { return builders_.contains(std::string(name)); }

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName_ = std::string(name);
  queue_.push_back(operation);
  return operation;
}

void SceneLoader::Advance() {
  if (queue_.empty()) return;
  // Keep it alive: the completion handlers may start another load.
  std::shared_ptr<AsyncOperation> operation = queue_.front();
  if (operation->progress < kReadyProgress) {
    operation->progress =
        std::min(kReadyProgress, operation->progress + kReadyProgress / static_cast<float>(loadFrames_));
    // Rounding must not leave the load a hair short of ready.
    if (kReadyProgress - operation->progress < 1e-4f) operation->progress = kReadyProgress;
    return;
  }
  if (!operation->allowSceneActivation) return;
  queue_.pop_front();
  Activate(*operation);
}

void SceneLoader::Activate(AsyncOperation& operation) {
  SceneManager& scenes = engine_.Scenes();
  Scene* old = scenes.ActiveScene();
  Scene* scene = scenes.CreateScene(operation.sceneName_);
  scenes.SetActiveScene(scene);
  // Copy: a builder may register scenes.
  Builder build = builders_[operation.sceneName_];
  build(*scene);
  if (old && old != scene) scenes.UnloadScene(old);
  operation.progress = 1;
  operation.isDone = true;
  operation.completed.Invoke();
  sceneLoaded_.Invoke(scene);
}

} // namespace engine
