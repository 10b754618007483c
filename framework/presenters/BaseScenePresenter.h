#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/controllers/SceneFlowForward.h"

namespace framework {

// The scene's one presenter, owned by its scene controller: it holds the scene's screen
// presenters by exact type, in the order they were added, and passes hide, per-frame,
// exit and focus calls down to them. Derived scene presenters build their screens in
// Initialize, after this base has run.
template <> class BaseScenePresenter<void> : public engine::Component {
public:
  ~BaseScenePresenter() override;

  // Called by the controller's Enter: takes the controller and the canvas,
  // and starts with no screen presenters.
  virtual void Initialize(BaseSceneController<>& sceneController);
  virtual void Show() {}
  virtual void Hide();
  // Each presenter in order; only showing ones do anything.
  virtual void Execute();
  // Each presenter in order: hidden when showing, then exited.
  virtual void Exit();
  virtual void Focus();
  virtual void Unfocus();

  // A second presenter of the same exact type is refused with an error and the first
  // stays; an accepted one is initialized at once.
  void AddViewPresenter(std::shared_ptr<BaseViewPresenter<>> presenter);
  void RemoveViewPresenter(const BaseViewPresenter<>& presenter);
  // Null, logged, when no presenter of that type is held.
  std::shared_ptr<BaseViewPresenter<>> GetViewPresenter(std::type_index type) const;
  template <class T> std::shared_ptr<T> GetViewPresenter() const {
    return std::static_pointer_cast<T>(GetViewPresenter(std::type_index(typeid(T))));
  }
  template <class T> bool HasViewPresenter() const { return HasViewPresenter(std::type_index(typeid(T))); }
  bool HasViewPresenter(std::type_index type) const { return lookup_.contains(type); }
  const std::vector<std::shared_ptr<BaseViewPresenter<>>>& Presenters() const { return presenters_; }

  // A view spawned from the pool as this presenter's first child (drawn behind the
  // others), stretched over its whole rectangle.
  engine::ui::RectTransform* AddViewDynamic(const engine::TemplateRef& viewTemplate);

  // The canvas on the scene presenter's object; its own transform is GetTransform().
  engine::ui::Canvas* GetCanvas() const { return canvas_.Get(); }
  BaseSceneController<>* SceneController() const { return sceneController_.Get(); }

protected:
  BaseScenePresenter();

private:
  friend class BaseViewPresenter<>;

  std::vector<std::shared_ptr<BaseViewPresenter<>>> presenters_;
  // Presenters whose views wait for their first use, in the order they planned them.
  std::vector<std::weak_ptr<BaseViewPresenter<>>> latePresenters_;
  // Views AddViewDynamic put in front of the screens.
  std::vector<engine::Ref<engine::Transform>> dynamicViews_;
  std::unordered_map<std::type_index, std::shared_ptr<BaseViewPresenter<>>> lookup_;
  engine::Ref<BaseSceneController<>> sceneController_;
  engine::Ref<engine::ui::Canvas> canvas_;
};

// A scene presenter that reads its controller as a TController and is told about it
// through the typed Initialize hook:
//   class MenuPresenter : public BaseScenePresenter<MenuSceneController>
// Reading a controller of another type throws std::bad_cast.
template <class TController> class BaseScenePresenter : public BaseScenePresenter<> {
public:
  TController* SceneController() const {
    return detail::TypedOrThrow<TController>(BaseScenePresenter<>::SceneController());
  }

  void Initialize(BaseSceneController<>& sceneController) override {
    BaseScenePresenter<>::Initialize(sceneController);
    Initialize(*SceneController());
  }

protected:
  BaseScenePresenter() = default;

  virtual void Initialize(TController&) {}
};

} // namespace framework
