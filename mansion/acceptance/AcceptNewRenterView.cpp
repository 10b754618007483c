/*
 * Finds a renter's starting waypoint by walking the mansion's transforms by name, and moves a
 * focus object and the main camera to a given position. The lookups need SetFloorRoot first; until
 * then they give null. Initialize creates the focus object and OnDestroy removes it.
 */
#include "mansion/acceptance/AcceptNewRenterView.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "screens/common/ViewParts.h"

namespace mansion {
namespace {

// Accepts a null parent so that lookups can be nested: the first missing level makes the whole
// chain null.
engine::Transform* Child(engine::Transform* parent, const std::string& name) {
  return parent ? parent->Find(name) : nullptr;
}

} // namespace

void AcceptNewRenterView::Initialize() {
  // A second pass would subscribe to the button again and create another focus object.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* button = nextLevelButton_.Get())
    nextClick_ = button->onClick.Subscribe([this] { OnClickNextLevel.Invoke(); });
  cameraFocusPoint_ = engine::CreateGameObject("NewRenterFocusPoint")->GetTransform();
}

void AcceptNewRenterView::Show() {
  BaseView::Show();
  screens::SetObjectActive(homeRoot_.Get(), true);
}

void AcceptNewRenterView::Hide() {
  BaseView::Hide();
  screens::SetObjectActive(homeRoot_.Get(), false);
}

engine::Transform* AcceptNewRenterView::FindRoomTransform(int floor, const std::string& name) const {
  return Child(Child(floorRoot_.Get(), "Floor" + std::to_string(floor)), name);
}

// For floor 2, a room named "R" and index 0, the walk is Floor2, R, RenterPaths, Path0, then its
// first child.
engine::Transform* AcceptNewRenterView::FindRenterStartingPoint(const game::RentRoom& room, int renterIndex) const {
  engine::Transform* path =
      Child(Child(FindRoomTransform(room.Floor(), room.Name()), "RenterPaths"), "Path" + std::to_string(renterIndex));
  // A path without children counts as missing, as it has no first waypoint to give.
  return path && path->ChildCount() > 0 ? path->GetChild(0) : nullptr;
}

void AcceptNewRenterView::SetCameraFocusPosition(engine::Vec3 position) {
  if (engine::Transform* focus = cameraFocusPoint_.Get()) focus->SetPosition(position);
  // Nothing in the scene follows the point: the camera is put over it.
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::Transform* transform = camera->GetTransform();
    // With the camera at depth -10, a position of (4, 2, -30) puts it at (4, 2, -10).
    transform->SetPosition({position.x, position.y, transform->Position().z});
  }
}

void AcceptNewRenterView::SetActiveNextLevelBut(bool active) {
  screens::SetOwnerActive(nextLevelButton_.Get(), active);
}

void AcceptNewRenterView::OnDestroy() {
  // The reference is to the transform, so its owner is what gets destroyed. It is empty if
  // Initialize never ran.
  if (engine::Transform* focus = cameraFocusPoint_.Get()) engine::Destroy(focus->Owner());
  BaseView::OnDestroy();
}

void AcceptNewRenterView::ReadFields(AcceptNewRenterView& view, engine::ComponentFields& fields) {
  fields.Read("homeRoot", view.homeRoot_);
  view.nextLevelButton_.Read(fields, "nextLevelButton");
}

} // namespace mansion
