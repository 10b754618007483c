#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"

namespace screens {

// The coin counter in a corner of the screen.
class ResourceView : public framework::BaseView {
public:
  void SetCoinAmount(int amount);
  // The count-up of TweenHelper on the number; answers its id.
  int TweenCoinTo(int current, int end, float duration);
  engine::GameObject* GetCoinGameObject() const { return coinObject_.Get(); }
  engine::ui::Text* CoinText() const { return coinText_.Get(); }

  // "coinText", "coinObject" (object paths).
  static void ReadFields(ResourceView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Text> coinText_;
  engine::Ref<engine::GameObject> coinObject_;
};

} // namespace screens
