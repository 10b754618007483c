/*
 * Gives the coin and video claim buttons a common face and click path: the inner button's click is
 * passed on as OnClick, which the owning cell listens to.
 */
#include "screens/shop/ClaimButtons.h"

#include <utility>

#include "framework/utils/StringNumber.h"
#include "screens/common/ViewParts.h"

namespace screens {

void ClaimButtonBase::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::ui::Image* image = GetImage()) image->SetSprite(std::move(sprite));
}

void ClaimButtonBase::Bind() {
  // Makes the repeated call harmless. If the button was missing, nothing became active, so a later
  // call tries again.
  if (click_.Active()) return;
  if (engine::ui::Button* button = button_.Get()) click_ = button->onClick.Subscribe([this] { OnClick.Invoke(); });
}

void CoinButton::SetCoinAmount(int amount) {
  SetText(coinAmountText_.Get(), framework::StringNumber::IntToText(amount));
}

void CoinButton::ReadFields(CoinButton& button, engine::ComponentFields& fields) {
  button.ReadBase(fields);
  button.coinAmountText_.Read(fields, "coinAmountText");
}

void AdButton::ReadFields(AdButton& button, engine::ComponentFields& fields) { button.ReadBase(fields); }

} // namespace screens
