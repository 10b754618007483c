#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/WorkScope.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/SceneFlowForward.h"
#include "framework/localization/ILocalizable.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/presenters/BaseView.h"
#include "framework/state/TypeNames.h"
#include "framework/utils/CompositeFormat.h"

namespace framework {

// A screen's logic: its views, found under its transform, and its child presenters, with
// a strict cascade:
//   Inititalize  once: AddViews, every view hidden, OnInitialize, AddChildren, each child
//                initialized
//   Show         starting views, OnShow, OnShowing, starting children, localization on
//   Hide         every view, OnHiding, every child, OnHide, localization off
//   Execute      while showing: OnExecute, then each showing child
//   Exit         each child's Exit, OnExit, OnExiting (it does not hide)
// Presenters are plain objects held by shared_ptr: make them with std::make_shared once
// the scene presenter has been initialized, since they take the context from it.
//
// A screen that a start rarely shows may build its views on first use instead: AddViews
// and the hiding then run when it is first shown or a view of it is first asked for, in
// the work scope Inititalize ran in, and what they add under the transform is put where
// building at Inititalize would have put it. Everything else keeps its time.
template <>
class BaseViewPresenter<void> : public ILocalizable, public std::enable_shared_from_this<BaseViewPresenter<>> {
public:
  ~BaseViewPresenter() override;
  BaseViewPresenter(const BaseViewPresenter&) = delete;
  BaseViewPresenter& operator=(const BaseViewPresenter&) = delete;

  // The presenter this one was added to as a child, else itself.
  BaseViewPresenter<>* Parent() const;
  bool IsChildPresenter() const { return Parent() != this; }
  bool IsShowing() const { return isShowing_; }
  bool Initialized() const { return initialized_; }
  // False only while views built on first use have not been needed yet.
  bool ViewsBuilt() const { return viewsBuilt_; }

  // Once; later calls do nothing.
  void Inititalize();
  void Show();
  void Hide();
  void Execute();
  void Exit();
  virtual void Focus() {}
  virtual void Unfocus() {}

  // Called with the new language while the presenter is showing.
  void OnLocalizing(Language) override {}

  // The view stored under exact type T; with `includeChildren`, else the first direct
  // child's view stored under T. Null, logged, when there is none.
  template <class T> T* GetView(bool includeChildren = false) const {
    if (BaseView* view = FindView(std::type_index(typeid(T)))) return dynamic_cast<T*>(view);
    if (includeChildren) {
      for (const auto& child : children_) {
        if (child->HasView<T>()) return child->GetView<T>(false);
      }
    }
    engine::Log::Error("View does not exist " + ShortTypeName(typeid(T)));
    return nullptr;
  }
  template <class T> bool HasView() const { return FindView(std::type_index(typeid(T))) != nullptr; }

  // The first child of exact type T; false, logged, when there is none.
  template <class T> [[nodiscard]] bool TryGetChild(std::shared_ptr<T>& child) const {
    for (const auto& candidate : children_) {
      if (typeid(*candidate) == typeid(T)) {
        child = std::static_pointer_cast<T>(candidate);
        return true;
      }
    }
    engine::Log::Error("Child does not exist " + ShortTypeName(typeid(T)));
    child = nullptr;
    return false;
  }
  const std::vector<std::shared_ptr<BaseViewPresenter<>>>& Children() const { return children_; }

  engine::Event<> OnShowing;
  engine::Event<> OnHiding;
  engine::Event<> OnExiting;

protected:
  // `transform` is the root under which the views are found.
  BaseViewPresenter(BaseScenePresenter<>& scenePresenter, engine::Transform* transform);

  virtual void AddViews() = 0;
  // Work of Inititalize that must not wait for the views (listeners, registrations).
  virtual void OnInitialize() {}
  virtual void AddChildren() = 0;
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnExecute() {}
  virtual void OnExit() {}

  // The first T on the transform's object or below it, inactive ones included; it is
  // initialized and stored under its own exact type. A second add of T answers the
  // stored view with an error; a missing one is logged and answered as null.
  template <class T> T* AddView(bool startingView = false) {
    static_assert(std::is_base_of_v<BaseView, T>, "views derive from BaseView");
    if (BaseView* stored = FindView(std::type_index(typeid(T)))) {
      engine::Log::Error("Duppicated view " + ShortTypeName(typeid(T)));
      return dynamic_cast<T*>(stored);
    }
    engine::Transform* root = GetTransform();
    T* view = root ? root->Owner()->GetComponentInChildren<T>(true) : nullptr;
    if (!view) {
      engine::Log::Error("View does not exist " + ShortTypeName(typeid(T)));
      return nullptr;
    }
    StoreView(*view, startingView);
    return view;
  }

  // Called from the constructor: AddViews waits until the views are first needed.
  void BuildViewsOnFirstUse() { buildViewsLater_ = true; }
  // Builds views that wait for their first use; does nothing once they are built or
  // before Inititalize. Accessors that hand out a view call it first.
  void EnsureViews() const;

  // Ignored for a presenter that is already a child (or this one).
  void AddChild(std::shared_ptr<BaseViewPresenter<>> presenter, bool startingPresenter = false);

  // Leaves the scene presenter, hides, exits, and hands every view's object back to the
  // pool; the presenter then holds no views.
  void DestroyPresenter();

  template <class T> void LoadScene() {
    if (BaseContext* context = Context()) context->LoadSceneAsync<T>();
  }

  std::string GetLocalizedString(std::string_view id) const;
  std::string GetLocalizedString(std::string_view id, const std::vector<FormatArg>& parameters) const;

  // The root under which the views are found.
  engine::Transform* GetTransform() const { return transform_.Get(); }
  BaseContext* Context() const { return context_.Get(); }
  BaseScenePresenter<>* ScenePresenter() const;

private:
  struct StoredView {
    std::type_index type;
    engine::Ref<BaseView> view;
  };

  BaseView* FindView(std::type_index type) const;
  void StoreView(BaseView& view, bool startingView);
  void BuildViews();
  void PlanViews();
  void PlaceLateViews(const std::vector<engine::Ref<engine::Transform>>& before);
  void Register();
  void Unregister();

  std::vector<StoredView> views_;
  std::vector<engine::Ref<BaseView>> startingViews_;
  std::vector<std::shared_ptr<BaseViewPresenter<>>> children_;
  std::vector<std::shared_ptr<BaseViewPresenter<>>> startingChildren_;
  BaseViewPresenter<>* parent_ = nullptr;
  std::weak_ptr<const void> parentAlive_;
  engine::Ref<engine::Transform> transform_;
  engine::Ref<engine::Component> scenePresenterHandle_;
  BaseScenePresenter<>* scenePresenter_ = nullptr;
  engine::Ref<BaseContext> context_;
  // The service registered with while showing, to leave the same one.
  std::weak_ptr<ILocalizationService> localization_;
  bool isShowing_ = false;
  bool initialized_ = false;
  bool buildViewsLater_ = false;
  bool viewsBuilt_ = false;

  // Where views built on first use go: the scope Inititalize ran in, and the last object
  // under the transform then (none when it had no children), behind which they go after
  // those of presenters that planned earlier behind the same object.
  struct LatePlan {
    engine::ScopeRef scope;
    engine::Ref<engine::Transform> after;
    bool hasAfter = false;
    // The objects the build put under the transform.
    std::vector<engine::Ref<engine::Transform>> placed;
  };
  std::unique_ptr<LatePlan> late_;
};

// A presenter whose parent is read as a TParent (null when it is no TParent, as before
// it is added as a child).
template <class TParent> class BaseViewPresenter : public BaseViewPresenter<> {
public:
  TParent* Parent() const { return dynamic_cast<TParent*>(BaseViewPresenter<>::Parent()); }

protected:
  using BaseViewPresenter<>::BaseViewPresenter;
};

} // namespace framework
