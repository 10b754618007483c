#pragma once

#include <string>

#include "actors/core/Actor.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "game/mansion/RenterManager.h"
#include "mansion/residents/Resident.h"
#include "screens/common/CoinTransition.h"

namespace mansion {

// The rent collection: a small room of its own where the owner and a paying renter stand,
// the rent, a button to collect it by video and a decline button that grows in late. The
// room is scenery outside the view's tree, away from the mansion, that the camera is put
// on while the view shows.
class RenterCollectDueView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "RenterCollectDueView";
  // The depth the camera's centre point is put at.
  static constexpr float kCameraDepth = -30.0f;

  void Initialize() override;
  // The base show and the room on; the decline button grows to full size late.
  void Show() override;
  // The base hide and the room off; the decline button shrinks to nothing at once.
  void Hide() override;

  // The camera and its centre point over the room.
  void SetUpCameraPosition();
  // The centre point back over the mansion, and the camera with it.
  void ResetCameraPosition();
  // What moves the camera and its centre point; the main camera's rig (or the camera) and a
  // point of the view's own when not given.
  void SetCameraObjects(engine::Transform* camera, engine::Transform* center);

  // The owner from its template at its stand, idle; null when it could not be made.
  actors::Actor* AddOwner(const engine::TemplateRef& ownerTemplate);
  // The renter from its template at its stand, idle for good (until it pays); null when
  // it could not be made.
  RenterActor* AddRenter(const game::Renter& renter);

  void SetCoinCollectDue(int amount);
  void SetActiveClaimButton(bool active);
  void PlayCoinEffect();
  void SetTargetCoinTrasition(engine::GameObject* target);
  void ClaimAdsAfterEffectCoin() { OnClickClaimAds.Invoke(); }

  engine::ui::Button* NoThanksButton() const { return noThanksCollectDue_.Get(); }
  engine::ui::Button* ClaimButton() const { return claimCoinCollectDue_.Get(); }
  engine::ui::Text* CoinText() const { return cointCollectDue_.Get(); }
  screens::CoinTransition* CoinFlight() const { return coinTransition_.Get(); }
  engine::Transform* OwnerStand() const { return ownerTrans_.Get(); }
  engine::Transform* RenterStand() const { return renterTrans_.Get(); }
  engine::Transform* Room() const { return dueCollectRoom_.Get(); }
  engine::GameObject* HomeRoot() const { return homeRoot_.Get(); }
  engine::Transform* CameraObject() const { return camTrans_.Get(); }
  engine::Transform* CameraCenter() const { return camCenterTrans_.Get(); }
  const engine::Tween& DeclineTween() const { return declineGrow_; }

  engine::Event<> OnClickNoThanks;
  engine::Event<> OnClickClaimAds;

  // "room" (a template: the scenery, with "ownerTrans" and "renterTrans" as paths inside
  // it), "roomPosition" (where the room stands in the world); object paths
  // "noThanksCollectDue", "cointCollectDue", "claimCoinCollectDue", "coinTransition";
  // milliseconds "declineDelayMs", seconds "declineGrowSeconds".
  static void ReadFields(RenterCollectDueView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  engine::TemplateRef roomTemplate_;
  std::string ownerPath_ = "Owner";
  std::string renterPath_ = "Renter";
  engine::Vec3 roomPosition_{-40, 0, 0};
  engine::Ref<engine::Transform> ownerTrans_;
  engine::Ref<engine::Transform> renterTrans_;
  engine::Ref<engine::Transform> camTrans_;
  engine::Ref<engine::Transform> camCenterTrans_;
  engine::Ref<engine::Transform> ownCenter_;
  engine::Ref<engine::Transform> dueCollectRoom_;
  engine::Ref<engine::GameObject> homeRoot_;
  framework::ComponentSlot<engine::ui::Button> noThanksCollectDue_;
  framework::ComponentSlot<engine::ui::Text> cointCollectDue_;
  framework::ComponentSlot<engine::ui::Button> claimCoinCollectDue_;
  framework::ComponentSlot<screens::CoinTransition> coinTransition_;
  float declineDelayMs_ = 3000;
  float declineGrowSeconds_ = 0.5f;
  engine::Tween declineGrow_;
  engine::Subscription noThanksClick_;
  engine::Subscription claimClick_;
};

} // namespace mansion
