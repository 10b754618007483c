#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"

namespace screens {

// A claim button of a shop cell: by coins or by video. A click raises OnClick.
class IClaimButton {
public:
  virtual ~IClaimButton() = default;
  virtual engine::Transform* ButtonTransform() const = 0;
  virtual engine::Event<>& OnClickEvent() = 0;
};

// What both claim buttons share: their face image (the image on their own object) and
// their button, whose click is listened to once the button is there.
class ClaimButtonBase : public engine::Component, public IClaimButton {
public:
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  // Listens to the button's click; the cell calls it on adding the button, and Start
  // again (once only).
  void Bind();

  engine::ui::Button* GetButton() const { return button_.Get(); }
  engine::ui::Image* GetImage() const { return GetComponent<engine::ui::Image>(); }
  engine::Transform* ButtonTransform() const override { return GetTransform(); }
  engine::Event<>& OnClickEvent() override { return OnClick; }

  engine::Event<> OnClick;

protected:
  void Start() override { Bind(); }
  void ReadBase(engine::ComponentFields& fields) { button_.Read(fields, "button"); }

private:
  framework::ComponentSlot<engine::ui::Button> button_;
  engine::Subscription click_;
};

// The coin price on a green face.
class CoinButton : public ClaimButtonBase {
public:
  static constexpr const char* kTypeName = "CoinButton";

  // The decimal amount in the button's text.
  void SetCoinAmount(int amount);
  engine::ui::Text* CoinAmountText() const { return coinAmountText_.Get(); }

  // Object paths "button", "coinAmountText".
  static void ReadFields(CoinButton& button, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> coinAmountText_;
};

// A video to watch, on its own face.
class AdButton : public ClaimButtonBase {
public:
  static constexpr const char* kTypeName = "AdButton";

  // Object path "button".
  static void ReadFields(AdButton& button, engine::ComponentFields& fields);
};

} // namespace screens
