#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "mansion/renters/RenterOffer.h"
#include "mansion/renters/RenterOptionView.h"

namespace mansion {

// The renter offer screen: the player's coins, a panel of renter options with a decline
// button under them, and the panel that says every room is full, with its own decline.
class RenterView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "RenterView";

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // One option per offer from the pool, in order under the options root, alternating
  // left (first) and right layouts; the decline button goes after them.
  void AddOffers(const std::vector<RenterOffer>& offers);
  // Every option back to the pool; the list and its press wiring emptied.
  void ClearOfferViews();
  void HideAll();
  void SetActiveNothankRenterView(bool active);
  void ToggleRenter(bool active);
  void ToggleRenterFull(bool active);
  void SetCurrentCoin(int amount);
  // The count-up on the coin text; answers the sequence's id.
  int TweenCoinTo(int current, int end, float duration);

  const std::vector<engine::Ref<RenterOptionView>>& OfferViews() const { return offerViews_; }
  engine::ui::Text* CurrentCoinText() const { return currentCoinText_.Get(); }
  engine::ui::Button* NoThanksButton() const { return noThanksRenter_.Get(); }
  engine::ui::Button* NoThanksFullButton() const { return noThanksRenterFull_.Get(); }
  engine::GameObject* RenterPanel() const { return renterPanel_.Get(); }
  engine::GameObject* RenterFullPanel() const { return renterFullPanel_.Get(); }
  engine::GameObject* CoinIcon() const { return coinIcon_.Get(); }
  engine::Transform* OptionsRoot() const { return optionsTransform_.Get(); }

  engine::Event<> OnClickNoThanks;
  engine::Event<const RenterOffer&> OnClickClaim;
  // The offer and option of the last press.
  std::optional<RenterOffer> LastClickRentData;
  engine::Ref<RenterOptionView> LastOptionView;

  // Object paths "currentCoinText", "optionsTransform", "noThanksRenter", "noThanksRenterFull",
  // "renterPanel", "renterFullPanel", "Bg", "Background", "coinIcon"; a template path
  // "renterOptionsPrefab".
  static void ReadFields(RenterView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> currentCoinText_;
  engine::Ref<engine::Transform> optionsTransform_;
  framework::ComponentSlot<engine::ui::Button> noThanksRenter_;
  framework::ComponentSlot<engine::ui::Button> noThanksRenterFull_;
  engine::Ref<engine::GameObject> renterPanel_;
  engine::Ref<engine::GameObject> renterFullPanel_;
  engine::TemplateRef renterOptionsPrefab_;
  engine::Ref<engine::GameObject> bg_;
  engine::Ref<engine::GameObject> background_;
  engine::Ref<engine::GameObject> coinIcon_;
  std::vector<engine::Ref<RenterOptionView>> offerViews_;
  // One per option shown: dropped with the options, so a reused option answers once.
  std::vector<engine::Subscription> optionClicks_;
  engine::Subscription noThanksClick_;
  engine::Subscription noThanksFullClick_;
};

} // namespace mansion
