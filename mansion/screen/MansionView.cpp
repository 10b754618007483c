/*
 * Puts the mansion's scenery, residents and decor offers on screen and turns button presses into
 * events for the screen's owner. Initialize makes the scenery and a camera point as scene objects
 * outside the view's own tree; Show and Hide then switch the scenery and camera dragging on and
 * off together. Rooms, decor points and paths are found by object name under the floor root, so
 * the names in the template must match those in the game model. Offers are pooled buttons, each
 * stored with its press subscription so both go together. Scene objects are held through
 * engine::Ref and checked before use, since they can be destroyed elsewhere.
 */
#include "mansion/screen/MansionView.h"

#include <utility>

#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/path/WaypointPath.h"
#include "engine/render/Camera.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/TransformExtension.h"
#include "mansion/residents/ResidentSpawner.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace mansion {
namespace {

std::shared_ptr<framework::IPoolService> Pool() {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool) engine::Log::Error("Mansion view: no object pool");
  return pool;
}

// Passes a null parent through, so a chain of lookups by name ends in null at the first missing
// step instead of crashing.
engine::Transform* Child(engine::Transform* parent, const std::string& name) {
  return parent ? parent->Find(name) : nullptr;
}

// Skips references whose object is gone, so a resident destroyed elsewhere counts as absent and
// can be added again.
template <class T> bool Holds(const std::vector<engine::Ref<T>>& residents, const std::string& id) {
  for (const auto& resident : residents)
    if (const T* live = resident.Get(); live && live->Id() == id) return true;
  return false;
}

} // namespace

void MansionView::Initialize() {
  // A second run would subscribe the buttons twice and create a second scenery and camera point.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* home = btnGoHome_.Get())
    clicks_.push_back(home->onClick.Subscribe([this] { OnClickHide.Invoke(); }));
  if (engine::ui::Button* next = nextLevelButton_.Get())
    clicks_.push_back(next->onClick.Subscribe([this] { OnClickNextLevel.Invoke(); }));
  if (worldTemplate_) {
    if (engine::GameObject* world = engine::Templates::Instantiate(worldTemplate_)) {
      mansionRoot_ = world;
      // The scenery stays hidden until Show, because Initialize may run well before the screen is
      // opened.
      world->SetActive(false);
      // An empty path means the floors hang directly under the scenery's root. If a given path
      // isn't found, floorRoot_ stays null and every room lookup returns null.
      floorRoot_ = floorRootPath_.empty() ? world->GetTransform() : world->GetTransform()->Find(floorRootPath_);
      if (!floorRoot_) engine::Log::Error("Mansion view: no floor root at " + floorRootPath_);
    }
  } else {
    engine::Log::Error("Mansion view: no scenery template");
  }
  // The camera point stays in the scene when the scenery hides, so the camera keeps it.
  cameraCenter_ = engine::CreateGameObject("MansionCameraCenter")->GetTransform();
  if (engine::Camera* camera = engine::Camera::Main()) {
    // Reuses a drag component already on the main camera, so making the view again doesn't stack a
    // second one. It stays disabled until Show.
    auto* drag = camera->GetComponent<engine::DragCamera>();
    if (!drag) drag = camera->Owner()->AddComponent<engine::DragCamera>();
    drag->SetEnabled(false);
    // Around the mansion, not off into the sky.
    drag->SetBounds({-10, -14}, {10, 14});
    dragCamera_ = drag;
  }
  if (starExplodeFxPrefab_) {
    // Makes one burst ahead of time, so the first decor placed doesn't have to create it.
    if (auto pool = Pool()) pool->Preload(starExplodeFxPrefab_, 1);
  }
}

void MansionView::Show() {
  BaseView::Show();
  screens::SetObjectActive(mansionRoot_.Get(), true);
  // Brings the offer bar back in case it was switched off while the screen was last open.
  SetActiveDecorButtons(true);
  if (engine::DragCamera* drag = dragCamera_.Get()) drag->SetEnabled(true);
}

void MansionView::Hide() {
  BaseView::Hide();
  screens::SetObjectActive(mansionRoot_.Get(), false);
  if (engine::DragCamera* drag = dragCamera_.Get()) {
    // The rig the camera hangs under goes back too: it followed the camera point.
    engine::Transform* camera = drag->GetTransform();
    // Only a parent carrying a CameraRig is moved, and it keeps its z. This comes before the
    // camera's own reset because moving a parent carries its child along.
    if (engine::Transform* rig = camera->Parent(); rig && rig->Owner()->GetComponent<engine::CameraRig>())
      rig->SetPosition({0, 0, rig->Position().z});
    camera->SetPosition({0, 0, -10});
    drag->SetEnabled(false);
  }
}

// Offers go back to the pool first, while the bar still exists; otherwise the pooled buttons would
// be destroyed along with the view.
void MansionView::OnDestroy() {
  ClearOffers();
  // The scenery and the camera point live outside the view's tree: they go with it.
  if (engine::GameObject* world = mansionRoot_.Get()) engine::Destroy(world);
  if (engine::Transform* center = cameraCenter_.Get()) engine::Destroy(center->Owner());
  BaseView::OnDestroy();
}

void MansionView::SetActiveHomeButton(bool active) { screens::SetOwnerActive(btnGoHome_.Get(), active); }
void MansionView::SetActiveNextLevelButton(bool active) { screens::SetOwnerActive(nextLevelButton_.Get(), active); }
bool MansionView::GetActiveNextLevelButton() const {
  engine::ui::Button* next = nextLevelButton_.Get();
  return next && next->Owner()->ActiveSelf();
}
void MansionView::SetActiveDecorButtons(bool active) {
  if (engine::Transform* bar = containerDecor_.Get()) bar->Owner()->SetActive(active);
}
void MansionView::SetMansionRootPos(engine::Vec3 position) {
  if (engine::GameObject* root = mansionRoot_.Get()) root->GetTransform()->SetPosition(position);
}
void MansionView::ResetCameraCenter() {
  if (engine::Transform* center = cameraCenter_.Get()) center->SetPosition({0, 0, 0});
}

// Floor 2 and the name "Hall" lead to "Floor2/Hall" under the floor root.
engine::Transform* MansionView::FindRoomTransform(int floor, const std::string& name) const {
  return Child(Child(floorRoot_.Get(), "Floor" + std::to_string(floor)), name);
}

// Follows room, then "Points", then the decor's parent name; several decors may share a point if
// they give the same parent name.
engine::Transform* MansionView::FindDecorTransform(const game::DecorRoom& room, const game::Decor& decor) const {
  return Child(Child(FindRoomTransform(room.Floor(), room.Name()), "Points"), decor.ParentName());
}

engine::path::WaypointPath* MansionView::FindPetPath(const game::DecorRoom& room, const game::PetRuntime& pet) const {
  engine::Transform* path = Child(Child(FindRoomTransform(room.Floor(), room.Name()), "PetPaths"), pet.PathName());
  return path ? path->Owner()->GetComponent<engine::path::WaypointPath>() : nullptr;
}

// The index is part of the object's name: renter 0 walks "RenterPaths/Path0", renter 1
// "RenterPaths/Path1".
engine::path::WaypointPath* MansionView::FindRenterPath(const game::RentRoom& room, int renterIndex) const {
  engine::Transform* path =
      Child(Child(FindRoomTransform(room.Floor(), room.Name()), "RenterPaths"), "Path" + std::to_string(renterIndex));
  return path ? path->Owner()->GetComponent<engine::path::WaypointPath>() : nullptr;
}

// Skips a room that has no object or no overlay. It only appends to decorRoomViews_, so
// ClearRoomViews has to run before the rooms are built again, or overlays would be listed twice.
void MansionView::AddRoomView(engine::Transform* room, int unlockLevel, bool unlocked) {
  if (!room) return;
  auto* view = room->Owner()->GetComponentInChildren<DecorRoomView>(true);
  if (!view) return;
  view->SetLevelUnlock(unlockLevel);
  view->SetLockState(!unlocked);
  decorRoomViews_.emplace_back(view);
}

void MansionView::CreateRoomViews(const std::deque<game::DecorRoom>& rooms) {
  for (const game::DecorRoom& room : rooms)
    AddRoomView(FindRoomTransform(room.Floor(), room.Name()), room.UnlockLevel(), room.IsUnlocked());
}

void MansionView::CreateRenterRoomViews(const std::deque<game::RentRoom>& rooms) {
  for (const game::RentRoom& room : rooms)
    AddRoomView(FindRoomTransform(room.Floor(), room.Name()), room.UnlockLevel(), room.IsUnlocked());
}

bool MansionView::HasPet(const std::string& id) const { return Holds(pets_, id); }
bool MansionView::HasRenter(const std::string& id) const { return Holds(renters_, id); }

// Doesn't check for a pet already present; callers ask HasPet first. A null room ends in the same
// warning as a missing path.
void MansionView::AddPet(const game::DecorRoom* room, const game::PetRuntime& pet) {
  engine::path::WaypointPath* path = room ? FindPetPath(*room, pet) : nullptr;
  if (!path) {
    engine::Log::Warning("Mansion view: no path for the pet " + pet.Id());
    return;
  }
  auto pool = Pool();
  engine::TemplateRef prefab = engine::Templates::Load(pet.PrefabPath());
  if (!pool || !prefab) return;
  // Only a live actor is recorded, so after a failed spawn HasPet still says false and a later
  // call can try again.
  if (engine::Ref<PetActor> actor = SpawnResident<PetActor>(*pool, prefab, *path, pet.Id())) pets_.push_back(actor);
}

// Like AddPet, leaves the duplicate check to the caller, here through HasRenter.
void MansionView::AddRenter(const game::RentRoom& room, const game::Renter& renter, int renterIndex) {
  engine::path::WaypointPath* path = FindRenterPath(room, renterIndex);
  if (!path) {
    engine::Log::Warning("Mansion view: no path " + std::to_string(renterIndex) + " for the renter " + renter.Id());
    return;
  }
  auto pool = Pool();
  engine::TemplateRef prefab = engine::Templates::Load(renter.PrefabPath());
  if (!pool || !prefab) return;
  if (engine::Ref<RenterActor> actor = SpawnResident<RenterActor>(*pool, prefab, *path, renter.Id()))
    renters_.push_back(actor);
}

// Spawns a new sprite at each call and keeps no record of it, so it should be called once per
// decor for a given scenery.
void MansionView::DecorRoom(const game::DecorRoom& room, const game::Decor& decor) {
  engine::Transform* point = FindDecorTransform(room, decor);
  if (!point) {
    engine::Log::Warning("Mansion view: no point " + decor.ParentName() + " in the room " + room.Name());
    return;
  }
  auto pool = Pool();
  engine::TemplateRef prefab = engine::Templates::Load(decor.SpritePath());
  if (!pool || !prefab) return;
  // The sprite becomes a child of the point, and the zero local position puts it exactly there
  // whatever offset the pooled object had.
  if (engine::GameObject* placed = pool->Spawn(prefab, point)) placed->GetTransform()->SetLocalPosition({0, 0, 0});
  // The burst is placed by world position rather than under the point, and the view doesn't keep
  // hold of it.
  if (starExplodeFxPrefab_) (void)pool->Spawn(starExplodeFxPrefab_, point->Position(), engine::Quat::Identity());
}

DecorOfferView* MansionView::SpawnOffer(std::shared_ptr<engine::Sprite>) {
  engine::Transform* bar = containerDecor_.Get();
  auto pool = Pool();
  if (!bar || !pool || !prefabDecor_) {
    engine::Log::Error("Mansion view: no offer bar or offer template");
    return nullptr;
  }
  auto* offer = pool->Spawn<DecorOfferView>(prefabDecor_);
  if (!offer) return nullptr;
  framework::TransformExtension::SetParentUI(*offer->GetTransform(), bar);
  // A reused button may have been switched off by ShowFirstOfferFree.
  offer->Owner()->SetActive(true);
  return offer;
}

// The locked and ads flags are captured when the offer is added, so a change in either needs a new
// offer. The decor is read from the button at press time.
void MansionView::AddOffer(game::Decor& decor, bool locked, bool ads, std::shared_ptr<engine::Sprite> icon) {
  DecorOfferView* offer = SpawnOffer(icon);
  if (!offer) return;
  offer->SetData(decor, ads, std::move(icon));
  offer->SetLock(locked);
  // The wiring goes with the offer, so a recycled button answers for its new offer only.
  engine::Subscription press = offer->OnClick.Subscribe([this, locked, ads](DecorOfferView& pressed) {
    game::Decor* pressedDecor = pressed.Decor();
    if (!pressedDecor) return;
    // Set before the event goes out, so handlers can already read LastClickDecor.
    lastClickDecor_ = pressedDecor;
    OnClickUnlockDecor.Invoke(*pressedDecor, locked, ads);
  });
  decorOfferViews_.push_back({engine::Ref<DecorOfferView>(offer), std::move(press)});
}

// Adds an offer that is never locked and reports presses through OnClickDecorFreeNotAds, so no
// locked or ads flags are passed on.
void MansionView::AddOfferClaimFreeNotAds(game::Decor& decor, std::shared_ptr<engine::Sprite> icon) {
  DecorOfferView* offer = SpawnOffer(icon);
  if (!offer) return;
  offer->SetDataClaimFreeNotAds(decor, std::move(icon));
  offer->SetLock(false);
  engine::Subscription press = offer->OnClick.Subscribe([this](DecorOfferView& pressed) {
    game::Decor* pressedDecor = pressed.Decor();
    if (!pressedDecor) return;
    lastClickDecor_ = pressedDecor;
    OnClickDecorFreeNotAds.Invoke(*pressedDecor);
  });
  decorOfferViews_.push_back({engine::Ref<DecorOfferView>(offer), std::move(press)});
}

void MansionView::RemoveOffer(const game::Decor& decor) {
  auto pool = Pool();
  // Walks backwards so that erasing shifts only entries already checked. With offers A, B, A,
  // removing A erases index 2, then index 0.
  for (std::size_t i = decorOfferViews_.size(); i-- > 0;) {
    DecorOfferView* offer = decorOfferViews_[i].view.Get();
    // Entries whose button is gone don't match this test, so they are dropped from the list as
    // well.
    if (offer && (!offer->Decor() || offer->Decor()->Id() != decor.Id())) continue;
    Offer removed = std::move(decorOfferViews_[i]);
    decorOfferViews_.erase(decorOfferViews_.begin() + static_cast<std::ptrdiff_t>(i));
    // The subscription ends before the button returns to the pool, so its next user doesn't
    // trigger the old handler.
    removed.press.Reset();
    if (offer && pool) pool->Despawn(offer->Owner());
  }
}

void MansionView::ClearOffers() {
  // Asks the locator directly, so a missing pool logs no error here; the list is still emptied.
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  std::vector<Offer> offers = std::move(decorOfferViews_);
  decorOfferViews_.clear();
  for (Offer& offer : offers) {
    offer.press.Reset();
    if (DecorOfferView* live = offer.view.Get(); live && pool) pool->Despawn(live->Owner());
  }
}

void MansionView::ShowOffers() {
  for (const Offer& offer : decorOfferViews_)
    if (DecorOfferView* live = offer.view.Get()) live->Owner()->SetActive(true);
}

// Leaves only the last added offer visible: of three, indexes 0 and 1 are hidden and 2 stays.
// Writing i + 1 < size avoids the unsigned wraparound that size - 1 would give on an empty list.
// ShowOffers undoes this.
void MansionView::ShowFirstOfferFree() {
  for (std::size_t i = 0; i + 1 < decorOfferViews_.size(); ++i)
    if (DecorOfferView* live = decorOfferViews_[i].view.Get()) live->Owner()->SetActive(false);
}

// Counts entries, including any whose button has been destroyed, so it can exceed the size of
// DecorOfferViews.
int MansionView::OfferCount() const { return static_cast<int>(decorOfferViews_.size()); }

std::vector<DecorOfferView*> MansionView::DecorOfferViews() const {
  std::vector<DecorOfferView*> out;
  for (const Offer& offer : decorOfferViews_)
    if (DecorOfferView* live = offer.view.Get()) out.push_back(live);
  return out;
}

std::vector<const game::Decor*> MansionView::GetCurrentOfferDecors() const {
  std::vector<const game::Decor*> out;
  for (DecorOfferView* offer : DecorOfferViews())
    if (offer->Decor()) out.push_back(offer->Decor());
  return out;
}

int MansionView::AdsOfferCount() const {
  int count = 0;
  for (DecorOfferView* offer : DecorOfferViews())
    if (offer->Ads()) ++count;
  return count;
}

// Sums the prices of coin offers only: offers at 100 and 50 coins plus one ad offer give 150.
int MansionView::TotalOfferCoin() const {
  int total = 0;
  for (DecorOfferView* offer : DecorOfferViews())
    if (!offer->Ads() && offer->Decor()) total += offer->Decor()->Coin();
  return total;
}

void MansionView::CheckOfferCoinState(int coinAmount) {
  for (DecorOfferView* offer : DecorOfferViews())
    offer->CheckCoinState(coinAmount);
}

// The floor root is read as a plain path, because it is looked up inside the scenery, which
// doesn't exist until Initialize.
void MansionView::ReadFields(MansionView& view, engine::ComponentFields& fields) {
  screens::ReadTemplateField(fields, "world", view.worldTemplate_);
  fields.Read("floorRoot", view.floorRootPath_);
  view.containerDecor_.Read(fields, "containerDecor");
  view.btnGoHome_.Read(fields, "btnGoHome");
  view.nextLevelButton_.Read(fields, "nextLevelButton");
  screens::ReadTemplateField(fields, "prefabDecor", view.prefabDecor_);
  screens::ReadTemplateField(fields, "starExplodeFxPrefab", view.starExplodeFxPrefab_);
}

} // namespace mansion
