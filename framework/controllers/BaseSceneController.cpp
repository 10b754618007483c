/*
 * Implements the life cycle that scene controllers share, passing each stage on to the scene
 * presenter when there is one. The context calls Initialize, then Enter once assets are loaded,
 * then Execute per frame, and Exit when a change begins.
 */
#include "framework/controllers/BaseSceneController.h"

#include "engine/core/Log.h"
#include "framework/EventBus.h"
#include "framework/presenters/BaseScenePresenter.h"

namespace framework {

BaseSceneController<>::BaseSceneController() = default;
BaseSceneController<>::~BaseSceneController() = default;

void BaseSceneController<>::Initialize(BaseContext& context) {
  context_ = &context;
  isInitialized_ = true;
}

void BaseSceneController<>::Enter() {
  OnEnter();
  if (BaseScenePresenter<>* presenter = ScenePresenter()) presenter->Initialize(*this);
  AfterPresenterInitialization();
  // Set last, so the context's Update does not run a controller whose presenter is still being set
  // up.
  isEnter_ = true;
}

void BaseSceneController<>::Exit(bool) {
  isInitialized_ = false;
  isEnter_ = false;
  // The presenter exits first, while its routines and listeners are still in place.
  if (BaseScenePresenter<>* presenter = ScenePresenter()) presenter->Exit();
  if (BaseContext* context = Context()) context->Routines().StopAll();
  EventBus::Cleanup(false);
}

void BaseSceneController<>::Execute() {
  if (!isInitialized_) return;
  if (BaseScenePresenter<>* presenter = ScenePresenter()) presenter->Execute();
}

void BaseSceneController<>::Focus() {
  if (BaseScenePresenter<>* presenter = ScenePresenter()) presenter->Focus();
}

void BaseSceneController<>::Unfocus() {
  if (BaseScenePresenter<>* presenter = ScenePresenter()) presenter->Unfocus();
}

BaseScenePresenter<>* BaseSceneController<>::ScenePresenter() const {
  // The handle is tested instead of the pointer, which is left dangling when the presenter is
  // destroyed.
  return scenePresenterHandle_ ? scenePresenter_ : nullptr;
}

void BaseSceneController<>::SetScenePresenter(BaseScenePresenter<>* presenter) {
  scenePresenter_ = presenter;
  scenePresenterHandle_ = engine::Ref<engine::Component>(presenter);
}

bool BaseSceneController<>::RefuseRequest(const std::string& id, const std::string& path) const {
  if (path.empty()) {
    engine::Log::Warning("Asset has null path " + id);
    return true;
  }
  if (id.empty()) {
    engine::Log::Warning("Asset has null id " + id);
    return true;
  }
  return false;
}

} // namespace framework
