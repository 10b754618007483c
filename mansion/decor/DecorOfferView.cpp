/*
 * Drives one offer button and the scale pulse that draws attention to it. SetData or
 * SetDataClaimFreeNotAds fills in the decor, label and background; SetLock and CheckCoinState then
 * adjust that state for the room and the player's coins. A click is passed on with the view
 * itself, so a listener can read which decor was chosen.
 */
#include "mansion/decor/DecorOfferView.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "screens/common/ViewParts.h"

namespace mansion {

// A pulse can be stopped anywhere in its swing, so the scale left by the last Update has to be
// undone.
void OfferPulse::OnDisable() { GetTransform()->SetLocalScale(engine::Vec3::One()); }

void OfferPulse::Update() {
  age_ += engine::Time::DeltaTime();
  // A period of zero or less gives phase 0, which avoids the division and holds the scale at 1.
  const float phase = period > 0 ? age_ / period : 0;
  // One period is a full sine turn. With amplitude 0.06 and period 0.8, the scale is 1.06 at 0.2
  // s, 1 at 0.4 s and 0.94 at 0.6 s.
  const float s = 1.0f + amplitude * std::sin(phase * 6.2831853f);
  GetTransform()->SetLocalScale({s, s, 1});
}

void OfferPulse::ReadFields(OfferPulse& pulse, engine::ComponentFields& fields) {
  fields.Read("amplitude", pulse.amplitude);
  fields.Read("period", pulse.period);
}

void DecorOfferView::Awake() {
  if (engine::ui::Button* button = button_.Get()) click_ = button->onClick.Subscribe([this] { OnClick.Invoke(*this); });
  // The background is the image on the control group object itself, so it has no field of its own
  // in ReadFields.
  if (engine::GameObject* group = controlGroup_.Get()) moneyBackground_ = group->GetComponent<engine::ui::Image>();
}

void DecorOfferView::SetData(game::Decor& decor, bool ads, std::shared_ptr<engine::Sprite> sprite) {
  decor_ = &decor;
  ads_ = ads;
  if (engine::ui::Image* image = icon_.Get()) image->SetSprite(std::move(sprite));
  screens::SetOwnerActive(ads_img_.Get(), ads);
  if (engine::ui::Text* text = coin_.Get()) text->SetText(ads ? kFreeText : std::to_string(decor.Coin()));
  if (engine::ui::Image* background = MoneyBackground()) background->SetSprite(ads ? spriteFree_ : spriteCoin_);
  SetActiveFx(ads);
}

void DecorOfferView::SetDataClaimFreeNotAds(game::Decor& decor, std::shared_ptr<engine::Sprite> sprite) {
  decor_ = &decor;
  if (engine::ui::Image* image = icon_.Get()) image->SetSprite(std::move(sprite));
  screens::SetOwnerActive(coinImg_.Get(), false);
  screens::SetOwnerActive(ads_img_.Get(), false);
  if (engine::ui::Text* text = coin_.Get()) text->SetText(kFreeText);
  if (engine::ui::Image* background = MoneyBackground()) background->SetSprite(spriteFree_);
  SetActiveFx(true);
}

void DecorOfferView::SetLock(bool locked) {
  screens::SetObjectActive(lockGroup_.Get(), locked);
  screens::SetObjectActive(controlGroup_.Get(), !locked);
  // Uses the ads flag, so SetLock belongs after SetData, which sets the effects without regard to
  // a lock.
  SetActiveFx(ads_ && !locked);
}

void DecorOfferView::SetActiveFx(bool active) {
  if (OfferPulse* pulse = transitionScale_.Get()) pulse->SetEnabled(active);
  screens::SetObjectActive(fx_.Get(), active);
}

void DecorOfferView::CheckCoinState(int coinAmount) {
  engine::ui::Text* text = coin_.Get();
  if (!text) return;
  // Having exactly the price is enough: at price 100, 100 coins give black text and 99 give red.
  // An ads offer is affordable with any amount, and with neither ads nor a decor the text is red.
  const bool affordable = ads_ || (decor_ && coinAmount >= decor_->Coin());
  text->SetColor(affordable ? engine::Color{0, 0, 0, 1} : engine::Color{1, 0, 0, 1});
}

void DecorOfferView::ReadFields(DecorOfferView& view, engine::ComponentFields& fields) {
  view.ads_img_.Read(fields, "ads");
  view.icon_.Read(fields, "icon");
  view.coin_.Read(fields, "coin");
  view.coinImg_.Read(fields, "coinImg");
  view.button_.Read(fields, "button");
  fields.Read("lockGroup", view.lockGroup_);
  fields.Read("controlGroup", view.controlGroup_);
  view.transitionScale_.Read(fields, "transitionScale");
  fields.Read("fx", view.fx_);
  screens::ReadSprite(fields, "spriteCoin", view.spriteCoin_);
  screens::ReadSprite(fields, "spriteFree", view.spriteFree_);
}

} // namespace mansion
