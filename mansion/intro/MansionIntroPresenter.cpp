/*
 * Runs the mansion screen as an intro in two stages. OnShow hides the normal mansion view and
 * starts the scripted level; the LevelComplete event then brings the view back, opens a dialog and
 * spawns a tutorial hand. The first decor after that hides the hand and turns on the next-level
 * button. The event listener and the level are released in OnExit, and again in the destructor.
 */
#include "mansion/intro/MansionIntroPresenter.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/services/IGameplayCamera.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {
namespace {

constexpr engine::Vec3 kMansionRootInIntro{2, 2.63f, 0};

std::shared_ptr<framework::IGameplayCamera> Camera() {
  return framework::ServiceLocator::GetService<framework::IGameplayCamera>();
}

} // namespace

// Covers a presenter destroyed without OnExit. After OnExit it is harmless: the listening flag
// stops a second removal, and Dispose may be repeated.
MansionIntroPresenter::~MansionIntroPresenter() {
  RemoveListener();
  if (luaEnv_) luaEnv_->Dispose();
}

void MansionIntroPresenter::AddViews() {
  MansionPresenter::AddViews();
  screens::EnsureViewTemplate<MansionIntroView>(GetTransform(), kIntroViewTemplate);
  introView_ = AddView<MansionIntroView>(true);
  // The callback is bound to this object's plain pointer, so it must be removed before the object
  // dies; listening_ records that it is due.
  framework::EventBus::AddListener(framework::EventKey::LevelComplete,
                                   framework::Callback<>::Bind(this, &MansionIntroPresenter::LevelCompleteHandler));
  listening_ = true;
}

void MansionIntroPresenter::OnShow() {
  MansionPresenter::OnShow();
  MansionView* view = View();
  if (view) {
    // Comes after the base OnShow, so the view ends up hidden until LevelCompleteHandler shows it.
    view->Hide();
    view->SetActiveHomeButton(false);
    view->SetMansionRootPos(kMansionRootInIntro);
  }
  MansionIntroView* intro = introView_.Get();
  if (intro && intro->HomeRoot()) intro->HomeRoot()->SetActive(true);
  if (auto camera = Camera()) {
    camera->RemoveFollowTarget(intro ? intro->FocusTrans() : nullptr);
    // The script frames its own scene; the camera point is followed again with the mansion.
    if (view) camera->RemoveFollowTarget(view->CameraCenter());
    // A duration of 0 sets the zoom without a transition, unlike the timed one at level complete.
    camera->Zoom(kIntroZoom, 0);
  }
  auto* context = dynamic_cast<game::GameContext*>(Context());
  if (intro && context) {
    // On a repeated show the earlier level is stopped before its replacement is made, so two
    // scripts do not run together.
    if (luaEnv_) luaEnv_->Dispose();
    luaEnv_ = IIntroLevel::Make();
    if (luaEnv_) luaEnv_->Start(*context, *intro);
  }
  if (view) view->ShowFirstOfferFree();
  framework::EventBus::Broadcast(framework::EventKey::StartFlow, kFlow);
}

void MansionIntroPresenter::LevelCompleteHandler() {
  MansionView* view = View();
  if (view) view->Show();
  MansionIntroView* intro = introView_.Get();
  if (auto camera = Camera()) {
    // Puts back the follow targets that OnShow removed.
    if (intro) camera->SetFollowTarget(intro->FocusTrans(), 0, 0);
    if (view) camera->SetFollowTarget(view->CameraCenter(), 0, 0);
    camera->Zoom(kMansionZoom, kShowZoomDuration);
  }
  if (luaEnv_) luaEnv_->ShowDialog(kDialogId, kDialogId);
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  engine::TemplateRef hand = engine::Templates::Load(kTutorialHand);
  // The hand is more than decoration: UnlockDecorHandlerIntro acts only while it exists and is
  // active.
  if (pool && hand) tutorialHand_ = pool->Spawn(hand);
}

// Which decor it is and the flag do not matter here; any decor moves the intro on.
void MansionIntroPresenter::OnDecor(game::Decor&, bool) { UnlockDecorHandlerIntro(); }

void MansionIntroPresenter::UnlockDecorHandlerIntro() {
  engine::GameObject* hand = tutorialHand_.Get();
  // The active hand serves as a one-time switch. Before level complete there is none, and after
  // the first decor it is inactive, so other calls change nothing.
  if (!hand || !hand->ActiveSelf()) return;
  hand->SetActive(false);
  if (MansionView* view = View()) view->SetActiveNextLevelButton(true);
}

void MansionIntroPresenter::OnExit() {
  MansionPresenter::OnExit();
  RemoveListener();
  if (luaEnv_) luaEnv_->Dispose();
}

void MansionIntroPresenter::RemoveListener() {
  if (!listening_) return;
  // Cleared before the removal, so even a removal that throws is not tried again.
  listening_ = false;
  try {
    // Bound from the same object and method as in AddViews, to name the listener being removed.
    framework::EventBus::RemoveListener(
        framework::EventKey::LevelComplete,
        framework::Callback<>::Bind(this, &MansionIntroPresenter::LevelCompleteHandler));
  } catch (const std::exception&) {
    // The scene's listeners were cleared first, which took this one too.
  }
}

} // namespace mansion
