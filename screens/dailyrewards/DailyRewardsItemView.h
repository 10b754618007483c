#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "game/repositories/ItemRuntime.h"

namespace screens {

// A gift box of the daily rewards: it appears and shows its gift, closes, and once the
// screen has mixed the boxes offers its claim button (free or by video). A claimed box
// plays its opening and ignores every later press.
class DailyRewardsItemView : public engine::Component {
public:
  // What the screen runs when a claim is paid: the box's claim animation.
  using Action = std::function<void()>;

  // The claim button: the video one when `ads`, else the free one.
  void SetButton(const std::string& id, bool ads);
  // Takes `button` as the claim button; each call adds one more listener to it.
  void SetEvent(const std::string& id, bool ads, engine::ui::Button* button);
  // The appearance, as a routine; `id` and `ads` are the base box's to ignore.
  virtual engine::Task<void> Initialized(std::string id, bool ads, float startDelayTimeShowGift);
  virtual void ClaimUIUpdate();
  // The claim button on or off, pulsing; completes once its pulse has an id.
  engine::Task<void> SetActiveButtons(bool active);
  void SetActiveSingleBox(bool active);
  // First-visit boxes: the free button in place of the video one.
  void MakeMarkFree();
  void PlayAnimIdle();
  void SetPositionGiftDefault();
  void UpdateItemViewFirstClaim(const game::DailyRewardsRuntime& reward);

  const std::string& Id() const { return id_; }
  bool Ads() const { return ads_; }
  bool MarkFree() const { return markFree_; }
  bool IsClaim() const { return isClaim_; }
  engine::ui::Button* ButtonClaimNotAds() const { return buttonClaimNotAds_.Get(); }
  engine::ui::Button* ButtonClaimAds() const { return buttonClaimAds_.Get(); }
  engine::ui::Button* SelectedButton() const { return btnSelected_.Get(); }
  engine::skeleton::SkeletonGraphic* BoxSkeleton() const { return boxSkeleton_.Get(); }
  engine::GameObject* ObjectsGift() const { return objectsGift_.Get(); }
  engine::Vec3 PositionObjectGiftDefault() const { return positionObjectGiftDefault_; }

  engine::Event<const std::string&, bool, Action> OnClaim;
  engine::Event<> OnClaimUpdateUI;

  // Object paths "boxSkeleton", "giftSkeleton", "buttonClaimNotAds", "buttonClaimAds",
  // "ObjectsGift".
  static void ReadBaseFields(DailyRewardsItemView& box, engine::ComponentFields& fields);

protected:
  void SetMarkFree(bool markFree) { markFree_ = markFree; }
  void SetObjectsGift(engine::GameObject* object) { objectsGift_ = object; }
  engine::skeleton::SkeletonGraphic* GiftSkeleton() const { return giftSkeleton_.Get(); }
  void PlayBox(int track, const char* animation, bool loop);
  void OnDestroy() override;

private:
  static engine::Task<void> Appearance(engine::Ref<DailyRewardsItemView> self, float delay);
  static engine::Task<void> Pulse(engine::Ref<DailyRewardsItemView> self, engine::Ref<engine::ui::Button> button);
  // Move and scale of the gift object together, each with a fresh id.
  engine::Tween GiftTo(engine::Vec3 position, float scale, float seconds);

  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> boxSkeleton_;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> giftSkeleton_;
  framework::ComponentSlot<engine::ui::Button> buttonClaimNotAds_;
  framework::ComponentSlot<engine::ui::Button> buttonClaimAds_;
  engine::Ref<engine::GameObject> objectsGift_;
  std::string id_;
  bool ads_ = false;
  bool markFree_ = false;
  bool isClaim_ = false;
  engine::Ref<engine::ui::Button> btnSelected_;
  engine::Vec3 positionObjectGiftDefault_{};
  std::vector<engine::Subscription> listeners_;
  std::vector<engine::Tween> tweens_;
};

// A box that reveals a skin picture at its claim; on the first visit it also shows a
// coin figure.
class DailyRewardsSkinView : public DailyRewardsItemView {
public:
  static constexpr const char* kTypeName = "DailyRewardsSkinView";

  // The picture at its native size, centred at scaleSkin; `markFree` the first-visit mark.
  void SetSkin(bool markFree);
  void SetCoin(int amount);
  void SetSpriteSkin(std::shared_ptr<engine::Sprite> sprite);
  engine::Task<void> Initialized(std::string id, bool ads, float startDelayTimeShowGift) override;
  void ClaimUIUpdate() override;

  engine::ui::Image* SkinImage() const { return skin_.Get(); }
  engine::ui::Text* CoinText() const { return cointText_.Get(); }
  float ScaleSkin() const { return scaleSkin_; }

  // The base fields, object paths "skin", "ObjectGiftCoin", "ObjectGiftSkin", "cointText";
  // "scaleSkin".
  static void ReadFields(DailyRewardsSkinView& box, engine::ComponentFields& fields);

protected:
  void Start() override;

private:
  framework::ComponentSlot<engine::ui::Image> skin_;
  float scaleSkin_ = 1.225f;
  engine::Ref<engine::GameObject> objectGiftCoin_;
  engine::Ref<engine::GameObject> objectGiftSkin_;
  framework::ComponentSlot<engine::ui::Text> cointText_;
};

// A box of coins with its figure, "x50".
class DailyRewardsCoinView : public DailyRewardsItemView {
public:
  static constexpr const char* kTypeName = "DailyRewardsCoinView";

  void SetCoin(int amount, bool markFree);
  engine::ui::Text* CoinText() const { return cointText_.Get(); }

  // The base fields and the object path "cointText".
  static void ReadFields(DailyRewardsCoinView& box, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> cointText_;
};

} // namespace screens
