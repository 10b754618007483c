#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"

namespace mansion {

// The lock overlay of one room: a panel over the room and a label with its unlock level.
class DecorRoomView : public engine::Component {
public:
  static constexpr const char* kTypeName = "DecorRoomView";

  void SetLevelUnlock(int level);
  void SetLockState(bool locked);

  engine::GameObject* LockPanel() const { return lockPanel_.Get(); }
  engine::ui::Text* TextUnlock() const { return textUnlock_.Get(); }
  bool Locked() const;

  // Object paths "lockPanel", "canvas" (an object with a canvas), "textUnlock".
  static void ReadFields(DecorRoomView& view, engine::ComponentFields& fields);

private:
  engine::Ref<engine::GameObject> lockPanel_;
  framework::ComponentSlot<engine::ui::Canvas> canvas_;
  framework::ComponentSlot<engine::ui::Text> textUnlock_;
};

} // namespace mansion
