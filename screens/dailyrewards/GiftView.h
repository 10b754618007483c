#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"

namespace screens {

// A gift box to choose, as a button.
class GiftView : public engine::Component {
public:
  static constexpr const char* kTypeName = "GiftView";

  // Listens to the button; the screen calls it, and Start again (once only).
  void Bind();
  engine::ui::Button* GetButton() const { return button_.Get(); }

  engine::Event<> OnClick;

  // Object path "button" (the object's own button when absent).
  static void ReadFields(GiftView& gift, engine::ComponentFields& fields);

protected:
  void Start() override { Bind(); }

private:
  framework::ComponentSlot<engine::ui::Button> button_;
  engine::Subscription click_;
};

} // namespace screens
