#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/DragCamera.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "game/mansion/MansionManager.h"
#include "game/mansion/RenterManager.h"
#include "game/repositories/ItemRuntime.h"
#include "mansion/decor/DecorOfferView.h"
#include "mansion/residents/Resident.h"
#include "mansion/screen/DecorRoomView.h"

namespace engine::path {
class WaypointPath;
}

namespace mansion {

// The mansion screen's view: the canvas with the decor offer bar and the home and
// next-level buttons, and the mansion's scenery (floors, rooms, decor points, the
// residents' paths), which is made from its own template as scene objects, drawn by the
// scene's camera and active exactly while the view shows.
class MansionView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "MansionView";

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void SetActiveHomeButton(bool active);
  void SetActiveNextLevelButton(bool active);
  bool GetActiveNextLevelButton() const;
  void SetActiveDecorButtons(bool active);
  void SetMansionRootPos(engine::Vec3 position);
  void ResetCameraCenter();
  engine::Transform* CameraCenter() const { return cameraCenter_.Get(); }

  // The rooms' lock overlays, rebuilt at each show.
  void CreateRoomViews(const std::deque<game::DecorRoom>& rooms);
  void CreateRenterRoomViews(const std::deque<game::RentRoom>& rooms);
  void ClearRoomViews() { decorRoomViews_.clear(); }

  // Residents: spawned once, kept for the life of the view.
  bool HasPet(const std::string& id) const;
  void AddPet(const game::DecorRoom* room, const game::PetRuntime& pet);
  bool HasRenter(const std::string& id) const;
  void AddRenter(const game::RentRoom& room, const game::Renter& renter, int renterIndex);

  // Places the decor's sprite on its point, with the star burst.
  void DecorRoom(const game::DecorRoom& room, const game::Decor& decor);

  // Lookups by name under the floor root; null when a name is missing.
  engine::Transform* FindRoomTransform(int floor, const std::string& name) const;
  engine::Transform* FindDecorTransform(const game::DecorRoom& room, const game::Decor& decor) const;
  engine::path::WaypointPath* FindPetPath(const game::DecorRoom& room, const game::PetRuntime& pet) const;
  engine::path::WaypointPath* FindRenterPath(const game::RentRoom& room, int renterIndex) const;

  // The offer bar.
  void AddOffer(game::Decor& decor, bool locked, bool ads, std::shared_ptr<engine::Sprite> icon);
  void AddOfferClaimFreeNotAds(game::Decor& decor, std::shared_ptr<engine::Sprite> icon);
  void RemoveOffer(const game::Decor& decor);
  void ClearOffers();
  void ShowOffers();
  void ShowFirstOfferFree();
  int OfferCount() const;
  std::vector<const game::Decor*> GetCurrentOfferDecors() const;
  int AdsOfferCount() const;
  int TotalOfferCoin() const;
  void CheckOfferCoinState(int coinAmount);

  engine::GameObject* MansionRoot() const { return mansionRoot_.Get(); }
  engine::Transform* FloorRoot() const { return floorRoot_.Get(); }
  engine::ui::Button* HomeButton() const { return btnGoHome_.Get(); }
  engine::ui::Button* NextLevelButton() const { return nextLevelButton_.Get(); }
  engine::Transform* ContainerDecor() const { return containerDecor_.Get(); }
  engine::DragCamera* DragCamera() const { return dragCamera_.Get(); }
  // The live offers, in the order they were added.
  std::vector<DecorOfferView*> DecorOfferViews() const;
  const std::vector<engine::Ref<DecorRoomView>>& DecorRoomViews() const { return decorRoomViews_; }
  const std::vector<engine::Ref<PetActor>>& Pets() const { return pets_; }
  const std::vector<engine::Ref<RenterActor>>& Renters() const { return renters_; }
  // The decor of the last offer pressed; null before any press.
  game::Decor* LastClickDecor() const { return lastClickDecor_; }
  void ClearLastClickDecor() { lastClickDecor_ = nullptr; }

  engine::Event<> OnClickHide;
  engine::Event<> OnClickNextLevel;
  engine::Event<game::Decor&, bool, bool> OnClickUnlockDecor; // decor, locked, ads
  engine::Event<game::Decor&> OnClickDecorFreeNotAds;

  // "world" (a template path: the scenery), "floorRoot" (a path inside it, else its root);
  // object paths "containerDecor", "btnGoHome", "nextLevelButton";
  // templates "prefabDecor" (one offer button) and "starExplodeFxPrefab".
  static void ReadFields(MansionView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  struct Offer {
    engine::Ref<DecorOfferView> view;
    engine::Subscription press;
  };

  DecorOfferView* SpawnOffer(std::shared_ptr<engine::Sprite> icon);
  void AddRoomView(engine::Transform* room, int unlockLevel, bool unlocked);

  engine::TemplateRef worldTemplate_;
  std::string floorRootPath_;
  engine::Ref<engine::DragCamera> dragCamera_;
  engine::Ref<engine::GameObject> mansionRoot_;
  engine::Ref<engine::Transform> floorRoot_;
  engine::Ref<engine::Transform> cameraCenter_;
  framework::ComponentSlot<engine::Transform> containerDecor_;
  framework::ComponentSlot<engine::ui::Button> btnGoHome_;
  framework::ComponentSlot<engine::ui::Button> nextLevelButton_;
  engine::TemplateRef prefabDecor_;
  engine::TemplateRef starExplodeFxPrefab_;
  // Kept across hides; a decor is never removed from its room, so the pointer stays good.
  game::Decor* lastClickDecor_ = nullptr;
  std::vector<Offer> decorOfferViews_;
  std::vector<engine::Ref<DecorRoomView>> decorRoomViews_;
  std::vector<engine::Ref<PetActor>> pets_;
  std::vector<engine::Ref<RenterActor>> renters_;
  std::vector<engine::Subscription> clicks_;
};

} // namespace mansion
