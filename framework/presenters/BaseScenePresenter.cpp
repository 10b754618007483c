/*
 * Keeps the scene's screen presenters in two containers, a lookup by exact type and a list in
 * order of adding, and forwards scene calls along the list. AddViewPresenter and
 * RemoveViewPresenter change both together. The forwarding loops run over a copy of the list, so a
 * presenter may add or remove presenters from inside a call; the copied pointers also keep a
 * removed one alive until the loop ends.
 */
#include "framework/presenters/BaseScenePresenter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/presenters/ViewPlacement.h"
#include "framework/state/TypeNames.h"
#include "framework/transitions/PoolAccess.h"

namespace framework {

BaseScenePresenter<>::BaseScenePresenter() = default;
BaseScenePresenter<>::~BaseScenePresenter() = default;

void BaseScenePresenter<>::Initialize(BaseSceneController<>& sceneController) {
  sceneController_ = &sceneController;
  // Both go together, so the list never holds a presenter the lookup has forgotten.
  presenters_.clear();
  lookup_.clear();
  // PlaceLateViews reads this list and the next one, so entries from an earlier run must not
  // influence where new views go.
  latePresenters_.clear();
  dynamicViews_.clear();
  canvas_ = GetComponent<engine::ui::Canvas>();
}

void BaseScenePresenter<>::AddViewPresenter(std::shared_ptr<BaseViewPresenter<>> presenter) {
  if (!presenter) return;
  // The object's runtime type, not the pointer's, so different classes passed as the same base get
  // separate entries.
  const std::type_index type(typeid(*presenter));
  if (lookup_.contains(type)) {
    engine::Log::Error("Duplicate adding view presenter " + FullTypeName(type));
    return;
  }
  lookup_.emplace(type, presenter);
  presenters_.push_back(presenter);
  // Last, so code run by the presenter's initialization can already find it through
  // GetViewPresenter.
  presenter->Inititalize();
}

void BaseScenePresenter<>::RemoveViewPresenter(const BaseViewPresenter<>& presenter) {
  // Only this presenter's own entry: a refused duplicate must not take the held one out.
  auto it = lookup_.find(std::type_index(typeid(presenter)));
  if (it != lookup_.end() && it->second.get() == &presenter) lookup_.erase(it);
  std::erase_if(presenters_, [&](const auto& held) { return held.get() == &presenter; });
}

std::shared_ptr<BaseViewPresenter<>> BaseScenePresenter<>::GetViewPresenter(std::type_index type) const {
  auto it = lookup_.find(type);
  if (it == lookup_.end()) {
    engine::Log::Error("View presenter type not found " + FullTypeName(type));
    return nullptr;
  }
  return it->second;
}

void BaseScenePresenter<>::Hide() {
  const auto presenters = presenters_;
  for (const auto& presenter : presenters)
    presenter->Hide();
}

void BaseScenePresenter<>::Execute() {
  const auto presenters = presenters_;
  for (const auto& presenter : presenters)
    presenter->Execute();
}

void BaseScenePresenter<>::Exit() {
  const auto presenters = presenters_;
  for (const auto& presenter : presenters) {
    // A presenter's Exit does not hide it, so skipping this would leave it registered for
    // localization.
    if (presenter->IsShowing()) presenter->Hide();
    presenter->Exit();
  }
}

void BaseScenePresenter<>::Focus() {
  const auto presenters = presenters_;
  for (const auto& presenter : presenters)
    presenter->Focus();
}

void BaseScenePresenter<>::Unfocus() {
  const auto presenters = presenters_;
  for (const auto& presenter : presenters)
    presenter->Unfocus();
}

engine::ui::RectTransform* BaseScenePresenter<>::AddViewDynamic(const engine::TemplateRef& viewTemplate) {
  engine::GameObject* instance = SpawnFromPool(viewTemplate);
  if (!instance) return nullptr;
  engine::ui::RectTransform& rect = PlaceStretched(*instance, GetTransform());
  // First, so it draws behind the screens already there.
  instance->GetTransform()->SetAsFirstSibling();
  // Recorded so that PlaceLateViews can put screens built later into an initially empty root after
  // this view, not before it.
  dynamicViews_.emplace_back(instance->GetTransform());
  return &rect;
}

} // namespace framework
