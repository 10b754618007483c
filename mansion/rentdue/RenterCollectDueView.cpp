/*
 * Owns what the rent screen shows: the room scenery, the camera's place over it, the two
 * characters' stands, and the buttons and coin text. Initialize creates the room inactive and
 * picks the camera objects; Show and Hide then switch the room with the view and drive the decline
 * button's scale. Button clicks are passed on as the view's own events, so the rules of the visit
 * stay with the listener. The characters are spawned from the pool, and this view never returns
 * them; the caller must do so.
 */
#include "mansion/rentdue/RenterCollectDueView.h"

#include "actors/core/TeamModel.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/templates/Templates.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/StringNumber.h"
#include "mansion/residents/ResidentStates.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {
namespace {

// A spawned actor at its stand: child of it, no rotation, at its origin.
void Stand(engine::Transform& actor, engine::Transform* stand) {
  if (!stand) return;
  (void)actor.SetParent(stand, false); // a stand is never below the actor it holds
  // Reset after the parenting, because local values are measured from the new parent. The actor's
  // local scale is left as it is.
  actor.SetLocalPosition({0, 0, 0});
  actor.SetLocalRotation(engine::Quat::Identity());
}

} // namespace

void RenterCollectDueView::Initialize() {
  // A second call would subscribe the buttons twice and build another room.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* button = noThanksCollectDue_.Get())
    noThanksClick_ = button->onClick.Subscribe([this] { OnClickNoThanks.Invoke(); });
  if (engine::ui::Button* button = claimCoinCollectDue_.Get())
    claimClick_ = button->onClick.Subscribe([this] { OnClickClaimAds.Invoke(); });
  if (roomTemplate_) {
    if (engine::GameObject* room = engine::Templates::Instantiate(roomTemplate_)) {
      room->GetTransform()->SetPosition(roomPosition_);
      room->SetActive(false);
      // The room is remembered before its stands are checked, so it can still be shown and
      // destroyed when a stand is missing.
      homeRoot_ = room;
      dueCollectRoom_ = room->GetTransform();
      ownerTrans_ = room->GetTransform()->Find(ownerPath_);
      renterTrans_ = room->GetTransform()->Find(renterPath_);
      if (!ownerTrans_ || !renterTrans_) engine::Log::Error("Rent due view: the room has no owner or renter stand");
    }
  } else {
    engine::Log::Error("Rent due view: no room template");
  }
  if (!camTrans_) {
    if (engine::Camera* camera = engine::Camera::Main()) {
      // What moves the view: the rig the camera hangs under, else the camera itself.
      engine::Transform* rig = camera->GetTransform()->Parent();
      camTrans_ = rig && rig->Owner()->GetComponent<engine::CameraRig>() ? rig : camera->GetTransform();
    }
  }
  // A centre point given earlier is kept. The view's own point is also held in ownCenter_, so
  // OnDestroy removes that one and never a point handed in through SetCameraObjects.
  if (!camCenterTrans_) {
    ownCenter_ = engine::CreateGameObject("RentDueCameraCenter")->GetTransform();
    camCenterTrans_ = ownCenter_;
  }
}

// A null argument means "keep the present one", so a caller can replace either object alone.
void RenterCollectDueView::SetCameraObjects(engine::Transform* camera, engine::Transform* center) {
  if (camera) camTrans_ = camera;
  if (center) camCenterTrans_ = center;
}

void RenterCollectDueView::Show() {
  BaseView::Show();
  screens::SetObjectActive(homeRoot_.Get(), true);
  // The old tween is stopped first, so two tweens never drive the button's scale together.
  declineGrow_.Kill();
  declineGrow_ = {};
  if (engine::ui::Button* button = noThanksCollectDue_.Get()) {
    // From the scale it has: the template's on the first show, nothing on later ones.
    declineGrow_ = engine::DOScale(button->GetTransform(), 1.0f, declineGrowSeconds_);
    // The field is in milliseconds and the tween takes seconds: the default 3000 gives a 3 second
    // delay, and with 0.5 seconds of growth the button is full size 3.5 seconds after the show.
    declineGrow_.SetDelay(declineDelayMs_ / 1000.0f);
  }
}

void RenterCollectDueView::Hide() {
  BaseView::Hide();
  screens::SetObjectActive(homeRoot_.Get(), false);
  declineGrow_.Kill();
  declineGrow_ = {};
  // Zero scale is the starting point for the next Show, which grows the button to 1 again. The
  // tween has to be killed before this, or it could go on scaling a hidden button.
  if (engine::ui::Button* button = noThanksCollectDue_.Get()) button->GetTransform()->SetLocalScale(engine::Vec3{});
}

// With the default room position (-40, 0, 0) the centre point goes to (-40, 0, -30), while the
// camera takes x = -40 and y = 0 and keeps its z.
void RenterCollectDueView::SetUpCameraPosition() {
  engine::Transform* room = dueCollectRoom_.Get();
  if (!room) return;
  const engine::Vec3 at{room->Position().x, room->Position().y, kCameraDepth};
  if (engine::Transform* center = camCenterTrans_.Get()) center->SetPosition(at);
  // Its own depth kept: a rig's depth is its camera's offset.
  if (engine::Transform* camera = camTrans_.Get()) camera->SetPosition({at.x, at.y, camera->Position().z});
}

void RenterCollectDueView::ResetCameraPosition() {
  if (engine::Transform* center = camCenterTrans_.Get()) center->SetPosition({0, 0, kCameraDepth});
  // Nothing in the scene follows the centre point: the camera goes back with it.
  if (engine::Transform* camera = camTrans_.Get()) camera->SetPosition({0, 0, camera->Position().z});
}

// Returns null without logging when the pool, the template or the spawn fails, so the caller must
// allow for a missing owner.
actors::Actor* RenterCollectDueView::AddOwner(const engine::TemplateRef& ownerTemplate) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool || !ownerTemplate) return nullptr;
  actors::Actor* owner = pool->Spawn<actors::Actor>(ownerTemplate);
  if (!owner) return nullptr;
  Stand(*owner->GetTransform(), ownerTrans_.Get());
  owner->InitializeActor(actors::TeamModel::NullModel());
  owner->ChangeState<IdleState>();
  return owner;
}

// The template is loaded by the path in the renter's own record, and the id is copied to the actor
// so it can be told which renter it stands for.
RenterActor* RenterCollectDueView::AddRenter(const game::Renter& renter) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  engine::TemplateRef prefab = engine::Templates::Load(renter.PrefabPath());
  if (!pool || !prefab) {
    engine::Log::Error("Rent due view: no pool or no template for renter " + renter.Id());
    return nullptr;
  }
  RenterActor* actor = pool->Spawn<RenterActor>(prefab);
  if (!actor) return nullptr;
  Stand(*actor->GetTransform(), renterTrans_.Get());
  actor->InitializeActor(actors::TeamModel::NullModel());
  actor->SetId(renter.Id());
  if (auto* idle = actor->GetComponent<IdleState>()) {
    // It waits, idle, until it pays.
    idle->SetMinDuration(99999);
    idle->SetMaxDuration(99999);
  }
  actor->ChangeState<IdleState>();
  return actor;
}

void RenterCollectDueView::SetCoinCollectDue(int amount) {
  screens::SetText(cointCollectDue_.Get(), framework::StringNumber::IntToText(amount));
}

void RenterCollectDueView::SetActiveClaimButton(bool active) {
  screens::SetOwnerActive(claimCoinCollectDue_.Get(), active);
}

void RenterCollectDueView::PlayCoinEffect() {
  if (screens::CoinTransition* flight = coinTransition_.Get()) flight->Play();
}

void RenterCollectDueView::SetTargetCoinTrasition(engine::GameObject* target) {
  if (screens::CoinTransition* flight = coinTransition_.Get()) flight->SetTarget(target);
}

void RenterCollectDueView::OnDestroy() {
  // Stopped first, so the tween does not outlive the button it scales.
  declineGrow_.Kill();
  // The room and the view's own camera point live outside the view's tree: they go with it.
  if (engine::GameObject* room = homeRoot_.Get()) engine::Destroy(room);
  if (engine::Transform* center = ownCenter_.Get()) engine::Destroy(center->Owner());
  BaseView::OnDestroy();
}

void RenterCollectDueView::ReadFields(RenterCollectDueView& view, engine::ComponentFields& fields) {
  screens::ReadTemplateField(fields, "room", view.roomTemplate_);
  fields.Read("ownerTrans", view.ownerPath_);
  fields.Read("renterTrans", view.renterPath_);
  fields.Read("roomPosition", view.roomPosition_);
  view.noThanksCollectDue_.Read(fields, "noThanksCollectDue");
  view.cointCollectDue_.Read(fields, "cointCollectDue");
  view.claimCoinCollectDue_.Read(fields, "claimCoinCollectDue");
  view.coinTransition_.Read(fields, "coinTransition");
  fields.Read("declineDelayMs", view.declineDelayMs_);
  fields.Read("declineGrowSeconds", view.declineGrowSeconds_);
}

} // namespace mansion
