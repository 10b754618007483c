/*
 * Finds a view's canvas and raycasters once in Initialize, then lets Show and Hide switch them.
 * Initialize has to come first, since both return early while the canvas handle is empty. The link
 * back to the presenter pairs a raw pointer with a weak token, so it reads as null after the
 * presenter dies instead of dangling.
 */
#include "framework/presenters/BaseView.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "framework/state/TypeNames.h"

namespace framework {

BaseView::BaseView() = default;
BaseView::~BaseView() = default;

void BaseView::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Owner()->SetActive(true);
  canvas_ = GetComponent<engine::ui::Canvas>();
  graphicRaycasters_.clear();
  for (engine::ui::GraphicRaycaster* raycaster : Owner()->GetComponentsInChildren<engine::ui::GraphicRaycaster>(true))
    graphicRaycasters_.emplace_back(raycaster);
  if (!canvas_) engine::Log::Error("Canvas not found on view " + ShortTypeName(typeid(*this)));
}

bool BaseView::IsShowing() const {
  const engine::ui::Canvas* canvas = canvas_.Get();
  // Reads the canvas itself and keeps no flag, so a canvas disabled from elsewhere also counts as
  // hidden.
  return canvas && canvas->Enabled();
}

void BaseView::Show() {
  engine::ui::Canvas* canvas = canvas_.Get();
  if (!canvas) return;
  canvas->SetEnabled(true);
  // Raised after the canvas is enabled but before the group, raycasters and object are switched: a
  // handler sees IsShowing() as true while the object may still be inactive.
  OnShowing.Invoke();
  if (engine::ui::CanvasGroup* group = GetCanvasGroup()) {
    group->SetAlpha(1);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
  }
  for (const auto& raycaster : graphicRaycasters_) {
    if (raycaster) raycaster->SetEnabled(true);
  }
  Owner()->SetActive(true);
}

void BaseView::Hide() {
  engine::ui::Canvas* canvas = canvas_.Get();
  if (!canvas) return;
  canvas->SetEnabled(false);
  if (engine::ui::CanvasGroup* group = GetCanvasGroup()) {
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
  }
  for (const auto& raycaster : graphicRaycasters_) {
    if (raycaster) raycaster->SetEnabled(false);
  }
  Owner()->SetActive(false);
}

engine::ui::CanvasGroup* BaseView::GetCanvasGroup() {
  if (!canvasGroup_) {
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = Owner()->AddComponent<engine::ui::CanvasGroup>();
    canvasGroup_ = group;
  }
  return canvasGroup_.Get();
}

BaseViewPresenter<>* BaseView::ViewPresenter() const {
  return viewPresenterAlive_.expired() ? nullptr : viewPresenter_;
}

void BaseView::SetViewPresenter(BaseViewPresenter<>* presenter) {
  viewPresenter_ = presenter;
  // A null presenter gets an empty token, which counts as expired, so ViewPresenter answers null.
  viewPresenterAlive_ = presenter ? presenter->AliveToken() : std::weak_ptr<const void>();
}

void BaseView::OnDestroy() {
  Component::OnDestroy();
  Dispose();
}

} // namespace framework
