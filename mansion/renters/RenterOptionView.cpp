/*
 * Shows one renter offer as a row with portrait, name, talk line, coins and a claim button, and
 * reports a claim together with the offer it was made on. SetData fills the row and may be called
 * again with another offer; the click handler reads the offer held at that moment. The left and
 * right layouts mirror the same row.
 */
#include "mansion/renters/RenterOptionView.h"

#include "engine/ui/RectTransform.h"
#include "framework/utils/StringNumber.h"

namespace mansion {
namespace {

void Align(engine::ui::Text* text, engine::ui::TextAlignment alignment) {
  if (text) text->SetAlignment(alignment);
}

// The row holding the portrait: the avatar sits in a frame inside it.
engine::Transform* AvatarRow(engine::ui::Image* avatar) {
  // Climbs two levels, avatar to frame to row, and gives null if either is missing.
  engine::Transform* frame = avatar ? avatar->GetTransform()->Parent() : nullptr;
  return frame ? frame->Parent() : nullptr;
}

// Anchors and pivot share one x, so 0 pins the button's left edge to the parent's left side and 1
// its right edge to the right side. The pivot's height is kept.
void AnchorClaim(engine::ui::Button* claim, float x) {
  engine::ui::RectTransform* rect = claim ? claim->Owner()->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  rect->SetAnchorMin({x, 0});
  rect->SetAnchorMax({x, 0});
  rect->SetPivot({x, rect->Pivot().y});
}

} // namespace

void RenterOptionView::Awake() {
  transform_ = GetTransform();
  Wire();
}

// Called from both Awake and SetData, so the row works whichever comes first; an active
// subscription ends it early, and one click is never reported twice.
void RenterOptionView::Wire() {
  if (claimClick_.Active()) return;
  engine::ui::Button* button = claim_.Get();
  if (!button) return;
  claimClick_ = button->onClick.Subscribe([this] {
    // A click before the first SetData has no offer to report and is dropped.
    if (data_) OnClickClaim.Invoke(*data_);
  });
}

void RenterOptionView::SetData(const RenterOffer& offer) {
  Wire();
  data_ = offer;
  if (engine::ui::Image* avatar = avatar_.Get()) avatar->SetSprite(offer.Sprite);
  if (engine::ui::Text* text = nameShort_.Get()) text->SetText(offer.NameShort);
  if (engine::ui::Text* text = talk_.Get()) text->SetText(offer.Talk);
  if (engine::ui::Text* text = coin_.Get()) text->SetText(framework::StringNumber::IntToText(offer.Coin));
  if (engine::ui::Image* mark = asd_.Get()) mark->SetEnabled(offer.IsAds);
  engine::ui::Button* claim = claim_.Get();
  // The colour goes on the image beside the button component, and is set in both cases so a reused
  // row does not keep the last offer's colour.
  if (auto* face = claim ? claim->Owner()->GetComponent<engine::ui::Image>() : nullptr)
    face->SetColor(offer.IsAds ? kVideoColor : kCoinColor);
}

void RenterOptionView::SetLeftPosition() {
  Align(nameShort_.Get(), engine::ui::TextAlignment::LowerLeft);
  if (engine::Transform* row = AvatarRow(avatar_.Get())) row->SetAsFirstSibling();
  AnchorClaim(claim_.Get(), 0);
}

void RenterOptionView::SetRightPosition() {
  Align(nameShort_.Get(), engine::ui::TextAlignment::LowerRight);
  if (engine::Transform* row = AvatarRow(avatar_.Get())) row->SetAsLastSibling();
  AnchorClaim(claim_.Get(), 1);
}

void RenterOptionView::PlayCoinEffect() {
  if (screens::CoinTransition* flight = coinTransition_.Get()) flight->Play();
}

void RenterOptionView::SetTargetCoinTrasition(engine::GameObject* target) {
  if (screens::CoinTransition* flight = coinTransition_.Get()) flight->SetTarget(target);
}

void RenterOptionView::ReadFields(RenterOptionView& view, engine::ComponentFields& fields) {
  view.avatar_.Read(fields, "avatar");
  view.nameShort_.Read(fields, "nameShort");
  view.talk_.Read(fields, "talk");
  view.coin_.Read(fields, "coin");
  view.claim_.Read(fields, "claim");
  view.asd_.Read(fields, "asd");
  view.coinTransition_.Read(fields, "coinTransition");
}

} // namespace mansion
