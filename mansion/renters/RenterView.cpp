/*
 * Builds and clears the offer screen's option list and forwards its button presses. AddOffers
 * takes options from the pool, fills and places them, and wires each press to record the offer and
 * option before OnClickClaim is raised; ClearOfferViews cuts that wiring and gives the options
 * back. Both decline buttons lead to the one OnClickNoThanks event, so a listener need not know
 * which panel is up.
 */
#include "mansion/renters/RenterView.h"

#include "engine/core/Log.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/StringNumber.h"
#include "framework/utils/TransformExtension.h"
#include "screens/common/TweenHelper.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {

void RenterView::Initialize() {
  // Read before the base call, which may change the answer; without this guard a second Initialize
  // would subscribe and preload again.
  const bool first = !Initialized();
  BaseView::Initialize();
  if (!first) return;
  if (engine::ui::Button* button = noThanksRenter_.Get())
    noThanksClick_ = button->onClick.Subscribe([this] { OnClickNoThanks.Invoke(); });
  if (engine::ui::Button* button = noThanksRenterFull_.Get())
    noThanksFullClick_ = button->onClick.Subscribe([this] { OnClickNoThanks.Invoke(); });
  // The options are recycled from showing to showing.
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (pool && renterOptionsPrefab_) pool->Preload(renterOptionsPrefab_, 2);
}

void RenterView::Show() {
  BaseView::Show();
  screens::SetObjectActive(bg_.Get(), true);
  screens::SetObjectActive(background_.Get(), true);
}

void RenterView::Hide() {
  BaseView::Hide();
  screens::SetObjectActive(bg_.Get(), false);
  screens::SetObjectActive(background_.Get(), false);
}

void RenterView::AddOffers(const std::vector<RenterOffer>& offers) {
  // One set of options at a time.
  ClearOfferViews();
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool || !renterOptionsPrefab_) {
    engine::Log::Error("Renter offer: no pool or no option template");
    return;
  }
  for (std::size_t i = 0; i < offers.size(); ++i) {
    RenterOptionView* option = pool->Spawn<RenterOptionView>(renterOptionsPrefab_);
    // A failed spawn is skipped but i still advances, so the side follows the offer's index: 0
    // left, 1 right, 2 left.
    if (!option) continue;
    framework::TransformExtension::SetParentUI(*option->GetTransform(), optionsTransform_.Get());
    option->SetTargetCoinTrasition(coinIcon_.Get());
    // The closure holds a Ref rather than the raw pointer, and both Last fields are set before the
    // event goes out, because the presenter's Claim plays the coin effect on LastOptionView.
    engine::Ref<RenterOptionView> ref(option);
    optionClicks_.push_back(option->OnClickClaim.Subscribe([this, ref](const RenterOffer& offer) {
      LastClickRentData = offer;
      LastOptionView = ref;
      OnClickClaim.Invoke(offer);
    }));
    option->SetData(offers[i]);
    if (i % 2 == 1) {
      option->SetRightPosition();
    } else {
      option->SetLeftPosition();
    }
    offerViews_.push_back(ref);
  }
  // Options parented just now would otherwise follow the button among its siblings, so it is moved
  // to the end after each fill.
  if (engine::ui::Button* button = noThanksRenter_.Get()) button->GetTransform()->SetAsLastSibling();
}

void RenterView::ClearOfferViews() {
  // Presses are cut off first, so an option waiting in the pool no longer reaches this view.
  optionClicks_.clear();
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  for (const engine::Ref<RenterOptionView>& option : offerViews_) {
    RenterOptionView* live = option.Get();
    // An option destroyed in the meantime leaves an empty Ref and has nothing to give back.
    if (!live) continue;
    if (pool) {
      pool->Despawn(live->Owner());
    } else {
      // With no pool to take it back, the option is only hidden.
      live->Owner()->SetActive(false);
    }
  }
  offerViews_.clear();
}

void RenterView::HideAll() {
  ToggleRenter(false);
  ToggleRenterFull(false);
}

void RenterView::SetActiveNothankRenterView(bool active) { screens::SetOwnerActive(noThanksRenter_.Get(), active); }
void RenterView::ToggleRenter(bool active) { screens::SetObjectActive(renterPanel_.Get(), active); }
void RenterView::ToggleRenterFull(bool active) { screens::SetObjectActive(renterFullPanel_.Get(), active); }

void RenterView::SetCurrentCoin(int amount) {
  screens::SetText(currentCoinText_.Get(), framework::StringNumber::IntToText(amount));
}

int RenterView::TweenCoinTo(int current, int end, float duration) {
  return screens::TweenHelper::TweenCoinTo(currentCoinText_.Get(), current, end, duration);
}

void RenterView::ReadFields(RenterView& view, engine::ComponentFields& fields) {
  view.currentCoinText_.Read(fields, "currentCoinText");
  fields.Read("optionsTransform", view.optionsTransform_);
  view.noThanksRenter_.Read(fields, "noThanksRenter");
  view.noThanksRenterFull_.Read(fields, "noThanksRenterFull");
  fields.Read("renterPanel", view.renterPanel_);
  fields.Read("renterFullPanel", view.renterFullPanel_);
  screens::ReadTemplateField(fields, "renterOptionsPrefab", view.renterOptionsPrefab_);
  fields.Read("Bg", view.bg_);
  fields.Read("Background", view.background_);
  fields.Read("coinIcon", view.coinIcon_);
}

} // namespace mansion
