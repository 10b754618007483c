#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/ISceneController.h"
#include "framework/controllers/SceneFlowForward.h"

namespace framework {

namespace detail {
// A typed read of a held object: nothing when it is absent, a bad_cast when it is of
// another type, since that is a wiring mistake rather than a state to handle.
template <class T, class U> T* TypedOrThrow(U* object) {
  if (!object) return nullptr;
  if (T* typed = dynamic_cast<T*>(object)) return typed;
  throw std::bad_cast();
}
} // namespace detail

// The common base of the scene controllers: initialized with the context, entered (which
// builds the scene presenter's screens), run each frame, exited at the next scene change.
// Derived controllers hook in through RequestAssets, OnEnter and
// AfterPresenterInitialization, and may extend Exit, Execute, Focus and Unfocus.
template <> class BaseSceneController<void, void> : public engine::Component, public ISceneController {
public:
  ~BaseSceneController() override;

  bool IsInitialized() const final { return isInitialized_; }
  bool IsEnter() const final { return isEnter_; }

  void Initialize(BaseContext& context) final;
  // What the asset preloader is to load before the scene is entered (RequestAsset).
  void RequestAssets() override = 0;
  // OnEnter, then the scene presenter's Initialize, then AfterPresenterInitialization.
  void Enter() final;
  // Both flags off, the scene presenter exits, every routine of the shared scheduler
  // stops and the event bus forgets its scene listeners. `reload` is on when the next
  // scene has this controller's type.
  void Exit(bool reload) override;
  // The scene presenter's Execute, while initialized.
  void Execute() override;
  void Focus() override;
  void Unfocus() override;

  // Null before Initialize, or once the context is gone.
  BaseContext* Context() const { return context_.Get(); }
  // The scene's scene presenter, set when the scene is put together.
  BaseScenePresenter<>* ScenePresenter() const;
  void SetScenePresenter(BaseScenePresenter<>* presenter);

protected:
  BaseSceneController();

  virtual void AfterPresenterInitialization() {}
  virtual void OnEnter() {}

  // Empty ids and paths are refused with a warning, the path checked first.
  template <class T> void RequestAsset(const std::string& id, const std::string& path) {
    if (RefuseRequest(id, path)) return;
    if (BaseContext* context = Context()) context->RequestAsset<T>(id, path);
  }
  template <class T> std::shared_ptr<T> GetRequestedAsset(const std::string& id) const {
    BaseContext* context = Context();
    return context ? context->GetRequestedAsset<T>(id) : nullptr;
  }
  template <class T> bool HasRequestedAsset(const std::string& id) const {
    BaseContext* context = Context();
    return context && context->HasRequestedAsset<T>(id);
  }

private:
  // Logs and answers true for a request the preloader must not see.
  bool RefuseRequest(const std::string& id, const std::string& path) const;

  engine::Ref<BaseContext> context_;
  // The presenter as a weak handle, so a destroyed one reads as absent.
  engine::Ref<engine::Component> scenePresenterHandle_;
  BaseScenePresenter<>* scenePresenter_ = nullptr;
  bool isInitialized_ = false;
  bool isEnter_ = false;
};

// A controller typed by its context, and by its scene presenter when TPresenter is given:
//   class MenuSceneController : public BaseSceneController<GameContext, MenuPresenter>
// A typed read of an object of another type throws std::bad_cast. Reading ScenePresenter
// needs the presenter's header.
template <class TContext, class TPresenter> class BaseSceneController : public BaseSceneController<> {
public:
  using ContextType = std::conditional_t<std::is_void_v<TContext>, BaseContext, TContext>;
  using PresenterType = std::conditional_t<std::is_void_v<TPresenter>, BaseScenePresenter<>, TPresenter>;

  ContextType* Context() const { return detail::TypedOrThrow<ContextType>(BaseSceneController<>::Context()); }
  PresenterType* ScenePresenter() const {
    return detail::TypedOrThrow<PresenterType>(BaseSceneController<>::ScenePresenter());
  }

protected:
  BaseSceneController() = default;
};

} // namespace framework
