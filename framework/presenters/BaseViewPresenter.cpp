/*
 * Runs a screen's life: Inititalize builds its views or only plans them, Show and Hide switch
 * views, child presenters and localization, and DestroyPresenter gives the views back. With late
 * building, PlanViews notes the scope and sibling position, the first Show or FindView reaches
 * EnsureViews, and PlaceLateViews moves the new objects to where an early build would have put
 * them. The cascade loops work on copies, because hooks and children may change the lists.
 * isShowing_ changes before the hooks run, so a hook can call Show or Hide again.
 */
#include "framework/presenters/BaseViewPresenter.h"

#include <algorithm>

#include "framework/ServiceLocator.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/transitions/PoolAccess.h"

namespace framework {

namespace {
// With no service registered the shared NullLocalizationService stands in, so callers use the
// result without a check.
std::shared_ptr<ILocalizationService> Localization() {
  if (auto service = ServiceLocator::GetService<ILocalizationService>()) return service;
  return NullLocalizationService::Shared();
}
} // namespace

// A presenter starts as its own parent, which is what IsChildPresenter tests. The context is read
// once, here; a scene presenter without a controller leaves it empty, and LoadScene then does
// nothing.
BaseViewPresenter<>::BaseViewPresenter(BaseScenePresenter<>& scenePresenter, engine::Transform* transform)
    : parent_(this), transform_(transform), scenePresenterHandle_(&scenePresenter), scenePresenter_(&scenePresenter) {
  if (BaseSceneController<>* controller = scenePresenter.SceneController()) context_ = controller->Context();
}

BaseViewPresenter<>::~BaseViewPresenter() { Unregister(); }

// A destroyed parent is recognized by its expired token, and the child then counts as its own
// parent again.
BaseViewPresenter<>* BaseViewPresenter<>::Parent() const {
  if (parent_ != this && parentAlive_.expired()) return const_cast<BaseViewPresenter<>*>(this);
  return parent_;
}

BaseScenePresenter<>* BaseViewPresenter<>::ScenePresenter() const {
  return scenePresenterHandle_ ? scenePresenter_ : nullptr;
}

void BaseViewPresenter<>::Inititalize() {
  if (initialized_) return;
  initialized_ = true;
  if (buildViewsLater_) {
    PlanViews();
  } else {
    BuildViews();
  }
  OnInitialize();
  AddChildren();
  const auto children = children_;
  for (const auto& child : children)
    child->Inititalize();
}

void BaseViewPresenter<>::BuildViews() {
  // Set before AddViews, because AddView calls FindView and that calls EnsureViews; with the flag
  // still false, a late build would start itself again without end.
  viewsBuilt_ = true;
  AddViews();
  const auto views = views_;
  for (const auto& stored : views) {
    if (BaseView* view = stored.view.Get()) view->Hide();
  }
}

void BaseViewPresenter<>::PlanViews() {
  late_ = std::make_unique<LatePlan>();
  late_->scope = engine::ScopeRef::Current();
  if (engine::Transform* root = GetTransform(); root && root->ChildCount() > 0) {
    late_->after = root->GetChild(root->ChildCount() - 1);
    late_->hasAfter = true;
  }
  if (BaseScenePresenter<>* scenePresenter = ScenePresenter())
    scenePresenter->latePresenters_.push_back(weak_from_this());
}

void BaseViewPresenter<>::EnsureViews() const {
  if (viewsBuilt_ || !initialized_) return;
  // Building on first use is how the presenter's views come to exist, whoever asks.
  auto& self = const_cast<BaseViewPresenter<>&>(*this);
  std::vector<engine::Ref<engine::Transform>> before;
  if (engine::Transform* root = GetTransform()) {
    before.reserve(root->ChildCount());
    for (std::size_t i = 0; i < root->ChildCount(); ++i)
      before.emplace_back(root->GetChild(i));
  }
  {
    // Their handlers and routines belong where they would have had they been built at once.
    engine::ScopeGuard scope(late_ ? late_->scope : engine::ScopeRef());
    self.BuildViews();
  }
  self.PlaceLateViews(before);
}

void BaseViewPresenter<>::PlaceLateViews(const std::vector<engine::Ref<engine::Transform>>& before) {
  engine::Transform* root = GetTransform();
  if (!late_ || !root) return;
  std::vector<engine::Transform*> added;
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    engine::Transform* child = root->GetChild(i);
    const bool old = std::any_of(before.begin(), before.end(), [child](const auto& ref) { return ref.Get() == child; });
    if (!old) added.push_back(child);
  }
  if (added.empty()) return;
  // Behind the object that was last at Inititalize, and behind what presenters that
  // planned earlier behind it have built since; gone, the order is left as it is.
  engine::Transform* after = late_->after.Get();
  if (late_->hasAfter && (!after || after->Parent() != root)) return;
  // With children A and B at Inititalize, B at index 1 is the anchor and the index starts at 2. If
  // an earlier planner behind B has since placed P at 2, the loop over latePresenters_ raises it
  // to max(2, 2 + 1) = 3. A plan without an anchor starts at 0.
  int index = after ? after->GetSiblingIndex() + 1 : 0;
  BaseScenePresenter<>* scenePresenter = ScenePresenter();
  // Into an empty root: a dynamic view, put in front of the screens, came later.
  if (scenePresenter && !late_->hasAfter && scenePresenter->GetTransform() == root) {
    for (const auto& dynamic : scenePresenter->dynamicViews_) {
      engine::Transform* object = dynamic.Get();
      if (object && object->Parent() == root) index = std::max(index, object->GetSiblingIndex() + 1);
    }
  }
  if (scenePresenter) {
    for (const auto& weak : scenePresenter->latePresenters_) {
      const auto other = weak.lock();
      // The list is in planning order, so the search stops at this presenter. One that planned
      // later but built first is not counted, and this presenter's views go in ahead of its views.
      if (other.get() == this) break;
      if (!other) continue;
      const LatePlan* plan = other->late_.get();
      if (!plan || other->GetTransform() != root || plan->hasAfter != late_->hasAfter || plan->after.Get() != after)
        continue;
      for (const auto& placed : plan->placed) {
        engine::Transform* object = placed.Get();
        if (object && object->Parent() == root) index = std::max(index, object->GetSiblingIndex() + 1);
      }
    }
  }
  for (engine::Transform* child : added) {
    child->SetSiblingIndex(index++);
    late_->placed.emplace_back(child);
  }
}

void BaseViewPresenter<>::Show() {
  if (isShowing_) return;
  // Comes before the views are shown: a late build hides every view it adds, which would undo the
  // Show calls below if it ran after them.
  EnsureViews();
  isShowing_ = true;
  const auto views = startingViews_;
  for (const auto& view : views) {
    if (view) view->Show();
  }
  OnShow();
  OnShowing.Invoke();
  const auto children = startingChildren_;
  for (const auto& child : children)
    child->Show();
  // A hook may have hidden it again; it listens only while showing.
  if (isShowing_) Register();
}

void BaseViewPresenter<>::Hide() {
  if (!isShowing_) return;
  isShowing_ = false;
  const auto views = views_;
  for (const auto& stored : views) {
    if (BaseView* view = stored.view.Get()) view->Hide();
  }
  OnHiding.Invoke();
  const auto children = children_;
  for (const auto& child : children)
    child->Hide();
  OnHide();
  // A hook may have shown the presenter again, in which case it has to stay registered.
  if (!isShowing_) Unregister();
}

void BaseViewPresenter<>::Execute() {
  if (!isShowing_) return;
  OnExecute();
  const auto children = children_;
  for (const auto& child : children) {
    if (child->IsShowing()) child->Execute();
  }
}

void BaseViewPresenter<>::Exit() {
  const auto children = children_;
  for (const auto& child : children)
    child->Exit();
  OnExit();
  OnExiting.Invoke();
}

void BaseViewPresenter<>::AddChild(std::shared_ptr<BaseViewPresenter<>> presenter, bool startingPresenter) {
  if (!presenter || presenter.get() == this) return;
  if (std::find(children_.begin(), children_.end(), presenter) != children_.end()) return;
  presenter->parent_ = this;
  presenter->parentAlive_ = AliveToken();
  children_.push_back(presenter);
  if (startingPresenter) startingChildren_.push_back(std::move(presenter));
}

void BaseViewPresenter<>::DestroyPresenter() {
  // The scene presenter may hold the last reference.
  const auto keepAlive = weak_from_this().lock();
  if (BaseScenePresenter<>* scenePresenter = ScenePresenter()) scenePresenter->RemoveViewPresenter(*this);
  Hide();
  Exit();
  // Never built, they are never built now.
  viewsBuilt_ = true;
  // The lists are emptied before the objects go back, so a lookup made while they are being
  // returned finds no view.
  auto views = std::move(views_);
  views_.clear();
  startingViews_.clear();
  for (const auto& stored : views) {
    if (BaseView* view = stored.view.Get()) ReturnToPool(view->Owner());
  }
}

std::string BaseViewPresenter<>::GetLocalizedString(std::string_view id) const {
  return Localization()->GetLocalizedString(id);
}

std::string BaseViewPresenter<>::GetLocalizedString(std::string_view id,
                                                    const std::vector<FormatArg>& parameters) const {
  return Localization()->GetLocalizedString(id, parameters);
}

BaseView* BaseViewPresenter<>::FindView(std::type_index type) const {
  EnsureViews();
  for (const auto& stored : views_) {
    if (stored.type == type) return stored.view.Get();
  }
  return nullptr;
}

void BaseViewPresenter<>::StoreView(BaseView& view, bool startingView) {
  view.Initialize();
  const std::type_index type(typeid(view));
  auto it = std::find_if(views_.begin(), views_.end(), [&](const StoredView& s) { return s.type == type; });
  if (it != views_.end()) {
    // Reached when the stored view has been destroyed, or when a base type is added twice:
    // AddView<Base> that finds a Derived files it under Derived, so the next AddView<Base> misses
    // it in FindView and arrives here with the same view. Replacing the handle keeps one entry per
    // type.
    it->view = &view;
  } else {
    views_.push_back({type, engine::Ref<BaseView>(&view)});
  }
  // Added again through a base type, a view still shows once.
  const bool listed = std::any_of(startingViews_.begin(), startingViews_.end(),
                                  [&](const engine::Ref<BaseView>& v) { return v.Get() == &view; });
  if (startingView && !listed) startingViews_.emplace_back(&view);
  view.SetViewPresenter(this);
}

void BaseViewPresenter<>::Register() {
  // While the recorded service lives, the registration stands and a second one is not made. Once
  // that service is gone the weak pointer expires, and the next Show registers with the current
  // one.
  if (auto current = localization_.lock()) return;
  auto service = Localization();
  localization_ = service;
  service->Register(*this);
}

void BaseViewPresenter<>::Unregister() {
  // Hide and the destructor can both get here; after the first call the pointer is empty and the
  // second does nothing.
  if (auto service = localization_.lock()) service->Unregister(*this);
  localization_.reset();
}

} // namespace framework
