#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "game/mansion/MansionManager.h"

namespace mansion {

// A gentle scale pulse of its object while enabled; scale 1 again when disabled.
class OfferPulse : public engine::Component {
public:
  static constexpr const char* kTypeName = "OfferPulse";
  float amplitude = 0.06f;
  float period = 0.8f;

  // Numbers "amplitude" (of the scale) and "period" (seconds).
  static void ReadFields(OfferPulse& pulse, engine::ComponentFields& fields);

protected:
  void OnEnable() override { age_ = 0; }
  void OnDisable() override;
  void Update() override;

private:
  float age_ = 0;
};

// One button of the decor offer bar: the item's icon with its coin price, a video mark,
// or the free label, and a padlock while the item's room is locked.
class DecorOfferView : public engine::Component {
public:
  static constexpr const char* kTypeName = "DecorOfferView";
  static constexpr const char* kFreeText = "免费";

  void SetData(game::Decor& decor, bool ads, std::shared_ptr<engine::Sprite> sprite);
  void SetDataClaimFreeNotAds(game::Decor& decor, std::shared_ptr<engine::Sprite> sprite);
  void SetLock(bool locked);
  void SetActiveFx(bool active);
  void CheckCoinState(int coinAmount);

  // Null before the first SetData.
  game::Decor* Decor() const { return decor_; }
  bool Ads() const { return ads_; }
  engine::ui::Button* Button() const { return button_.Get(); }
  engine::ui::Text* CoinText() const { return coin_.Get(); }
  engine::ui::Image* Icon() const { return icon_.Get(); }
  engine::ui::Image* AdsMark() const { return ads_img_.Get(); }
  engine::ui::Image* CoinImage() const { return coinImg_.Get(); }
  engine::GameObject* LockGroup() const { return lockGroup_.Get(); }
  engine::GameObject* ControlGroup() const { return controlGroup_.Get(); }
  engine::GameObject* Fx() const { return fx_.Get(); }
  engine::ui::Image* MoneyBackground() const { return moneyBackground_.Get(); }
  OfferPulse* TransitionScale() const { return transitionScale_.Get(); }

  engine::Event<DecorOfferView&> OnClick;

  // Object paths "ads", "icon", "coin", "coinImg", "button", "lockGroup", "controlGroup",
  // "transitionScale" (an object with a pulse), "fx"; sprite paths "spriteCoin",
  // "spriteFree".
  static void ReadFields(DecorOfferView& view, engine::ComponentFields& fields);

protected:
  void Awake() override;

private:
  framework::ComponentSlot<engine::ui::Image> ads_img_;
  framework::ComponentSlot<engine::ui::Image> icon_;
  framework::ComponentSlot<engine::ui::Text> coin_;
  framework::ComponentSlot<engine::ui::Image> coinImg_;
  framework::ComponentSlot<engine::ui::Button> button_;
  engine::Ref<engine::GameObject> lockGroup_;
  engine::Ref<engine::GameObject> controlGroup_;
  framework::ComponentSlot<OfferPulse> transitionScale_;
  engine::Ref<engine::GameObject> fx_;
  engine::Ref<engine::ui::Image> moneyBackground_;
  std::shared_ptr<engine::Sprite> spriteCoin_;
  std::shared_ptr<engine::Sprite> spriteFree_;
  engine::Subscription click_;
  // The decor lives in the mansion manager for the whole run.
  game::Decor* decor_ = nullptr;
  bool ads_ = false;
};

} // namespace mansion
