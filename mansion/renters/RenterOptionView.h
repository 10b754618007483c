#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "mansion/renters/RenterOffer.h"
#include "screens/common/CoinTransition.h"

namespace mansion {

// One renter on the offer screen: portrait, name, talk, coins and the claim button, laid
// out on the left or the right of its row. A pooled instance is reused by later showings.
class RenterOptionView : public engine::Component {
public:
  static constexpr const char* kTypeName = "RenterOptionView";

  // The claim button's face: yellow for a video offer, green for a coin offer.
  static constexpr engine::Color kVideoColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  static constexpr engine::Color kCoinColor{0.0f, 1.0f, 0.0f, 1.0f};

  void SetData(const RenterOffer& offer);
  const std::optional<RenterOffer>& Data() const { return data_; }
  // The name at the bottom left, the portrait first in its row, the claim button anchored
  // at the bottom left corner.
  void SetLeftPosition();
  // The mirror image of SetLeftPosition.
  void SetRightPosition();
  void PlayCoinEffect();
  void SetTargetCoinTrasition(engine::GameObject* target);

  engine::ui::Image* Avatar() const { return avatar_.Get(); }
  engine::ui::Text* NameShort() const { return nameShort_.Get(); }
  engine::ui::Text* Talk() const { return talk_.Get(); }
  engine::ui::Text* Coin() const { return coin_.Get(); }
  engine::ui::Button* Claim() const { return claim_.Get(); }
  engine::ui::Image* VideoMark() const { return asd_.Get(); }
  screens::CoinTransition* CoinFlight() const { return coinTransition_.Get(); }
  engine::Transform* CachedTransform() const { return transform_.Get(); }

  // Raised by the claim button with the offer shown.
  engine::Event<const RenterOffer&> OnClickClaim;

  // Object paths "avatar", "nameShort", "talk", "coin", "claim", "asd", "coinTransition".
  static void ReadFields(RenterOptionView& view, engine::ComponentFields& fields);

protected:
  void Awake() override;

private:
  void Wire();

  framework::ComponentSlot<engine::ui::Image> avatar_;
  framework::ComponentSlot<engine::ui::Text> nameShort_;
  framework::ComponentSlot<engine::ui::Text> talk_;
  framework::ComponentSlot<engine::ui::Text> coin_;
  framework::ComponentSlot<engine::ui::Button> claim_;
  framework::ComponentSlot<engine::ui::Image> asd_;
  framework::ComponentSlot<screens::CoinTransition> coinTransition_;
  std::optional<RenterOffer> data_;
  engine::Ref<engine::Transform> transform_;
  engine::Subscription claimClick_;
};

} // namespace mansion
