#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/ComponentFields.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "game/mansion/RenterManager.h"

namespace mansion {

// The new renter's arrival: the camera centred on the start of the renter's path in its
// room, a banner while it shows, and a next-level button.
class AcceptNewRenterView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "AcceptNewRenterView";

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // The mansion's floors, named as the mansion screen names them ("Floor" + number, then
  // the room); the scene's mansion screen hands its own.
  void SetFloorRoot(engine::Transform* floorRoot) { floorRoot_ = floorRoot; }
  engine::Transform* FloorRoot() const { return floorRoot_.Get(); }
  engine::Transform* FindRoomTransform(int floor, const std::string& name) const;
  // The first waypoint of the room's path "Path" + renterIndex; null when missing.
  engine::Transform* FindRenterStartingPoint(const game::RentRoom& room, int renterIndex) const;
  // Puts the focus point there, and the camera over it (its own depth kept).
  void SetCameraFocusPosition(engine::Vec3 position);
  engine::Transform* CameraFocusPoint() const { return cameraFocusPoint_.Get(); }
  void SetActiveNextLevelBut(bool active);

  engine::ui::Button* NextLevelButton() const { return nextLevelButton_.Get(); }
  engine::GameObject* HomeRoot() const { return homeRoot_.Get(); }

  engine::Event<> OnClickNextLevel;

  // Object paths "homeRoot" and "nextLevelButton".
  static void ReadFields(AcceptNewRenterView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  engine::Ref<engine::GameObject> homeRoot_;
  engine::Ref<engine::Transform> floorRoot_;
  engine::Ref<engine::Transform> cameraFocusPoint_;
  framework::ComponentSlot<engine::ui::Button> nextLevelButton_;
  engine::Subscription nextClick_;
};

} // namespace mansion
