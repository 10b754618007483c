/*
 * Runs the mansion screen: fills the view from the managers, turns clicks into unlocked decors and
 * saves. AddViews subscribes to the view, OnShow builds its content and OnHide takes down what the
 * next show rebuilds. An unlock marks the decor in the model at once and replaces its offer, but
 * the decor appears in the view only when the camera point reaches it. The running moves are kept
 * in sequences_, so that hiding can complete them and leaving can drop them.
 */
#include "mansion/screen/MansionPresenter.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/services/IAudioService.h"
#include "framework/services/IGameplayCamera.h"
#include "game/config/SheetConfig.h"
#include "game/currency/Currency.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/SceneRoutes.h"
#include "screens/endlevels/EndGamePresenter.h"
#include "screens/home/HomePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/analytics/FeatureRecords.h"

namespace mansion {
namespace {

constexpr const char* kDecorSound = "Decor";
constexpr const char* kFrom = "mansion";

std::shared_ptr<framework::IGameplayCamera> Camera() {
  return framework::ServiceLocator::GetService<framework::IGameplayCamera>();
}

// An absent key reads as 0, so callers cannot tell it from a configured 0.
int ConfigInt(const game::IConfigRepository& config, const char* key) {
  const auto value = config.GetValue(key);
  return value ? value->Int() : 0;
}

} // namespace

// The values are matched by position, so their order must follow that of the members in
// MansionServices.
MansionServices MansionServices::From(game::GameContext& context) {
  return {context.CurrencyRepo(),     context.Ads(),           context.DialogManager(),    context.MansionManager(),
          context.RenterManager(),    context.PetRepository(), context.ConfigRepository(), context.SaveManager(),
          context.LevelProgression(), context.Tracker(),       context.SpriteRepository()};
}

// The gate is built from services_ and not from the parameter, which has been moved from by then.
// This needs services_ to be declared before gate_, as members are initialized in the order of
// declaration.
MansionPresenter::MansionPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                   MansionServices services)
    : BaseViewPresenter(scenePresenter, transform), services_(std::move(services)),
      gate_(services_.ads, services_.dialogManager) {}

// The callbacks of running tweens capture this, so the tweens must end before the presenter does.
MansionPresenter::~MansionPresenter() { KillSequences(); }

void MansionPresenter::AddViews() {
  screens::EnsureViewTemplate<MansionView>(GetTransform(), kViewTemplate);
  view_ = AddView<MansionView>(true);
  MansionView* view = view_.Get();
  if (!view) return;
  // Each subscription is kept in clicks_. The handlers capture this, so they must not outlive the
  // presenter.
  clicks_.push_back(view->OnClickUnlockDecor.Subscribe(
      [this](game::Decor& decor, bool locked, bool ad) { UnlockDecorHandler(decor, locked, ad); }));
  clicks_.push_back(view->OnClickDecorFreeNotAds.Subscribe([this](game::Decor& decor) { FreeDecorHandler(decor); }));
  clicks_.push_back(view->OnClickHide.Subscribe([this] { HomeHandler(); }));
  clicks_.push_back(view->OnClickNextLevel.Subscribe([this] { NextLevelHandler(); }));
  // Puts back the decors placed earlier. Decors unlocked from here on enter the view at the end of
  // their camera move.
  for (game::DecorRoom& room : services_.mansionManager.DecorRooms()) {
    if (!room.IsUnlocked()) continue;
    for (game::Decor& decor : room.Decors())
      if (decor.IsDecorated()) view->DecorRoom(room, decor);
  }
}

void MansionPresenter::OnShow() {
  BaseViewPresenter::OnShow();
  if (auto camera = Camera()) {
    // Read before the zoom starts, because OnHide uses it to find the way back.
    sizeBeforeShow_ = camera->Size();
    camera->Zoom(kShowZoom, kShowZoomDuration);
    // The camera shows what the camera point is moved to (a decor being placed).
    if (MansionView* view = view_.Get()) camera->SetFollowTarget(view->CameraCenter(), 0, 0);
  }
  gate_.Listen([this](const services::RewardData& reward) { RewardHandler(reward); });
  MansionView* view = view_.Get();
  if (!view) return;
  view->CreateRoomViews(services_.mansionManager.DecorRooms());
  view->CreateRenterRoomViews(services_.renterManager.Rooms());
  for (const auto& pet : services_.petRepository.Pets()) {
    // Hiding does not remove pets, so without HasPet each further show would add them again. The
    // renters below are guarded in the same way.
    if (!pet->IsUnlocked() || view->HasPet(pet->Id())) continue;
    view->AddPet(services_.mansionManager.GetRoom(pet->RoomId()), *pet);
  }
  for (const game::RentRoom& room : services_.renterManager.Rooms()) {
    if (!room.IsUnlocked()) continue;
    for (const game::Renter& renter : room.Renters())
      if (!view->HasRenter(renter.Id())) view->AddRenter(room, renter, room.GetIndexOf(renter));
  }
  // Asks only for as many offers as are lacking; since OnHide clears them, a new show starts from
  // an empty row.
  FillOffersDefault();
}

// sequences_ is emptied before its tweens are completed, so a completion callback cannot disturb
// the list being walked. Completing comes before ClearRoomViews because the callbacks still place
// decors in the view.
void MansionPresenter::OnHide() {
  BaseViewPresenter::OnHide();
  // A placement still on its way ends now, so the decor is in its place at the next show,
  // and the camera point goes home with the camera.
  for (engine::Tween& tween : std::exchange(sequences_, {}))
    tween.Kill(true);
  // Follows the end of the tweens, since a move still running would pull the point away again.
  if (MansionView* view = view_.Get()) view->ResetCameraCenter();
  // Back to the size the show started from. Taking off a fixed amount would go below zero
  // when the hide comes before the show's zoom has grown (the hosts show and hide at once).
  if (auto camera = Camera()) {
    // Zoom takes a change, not a target: from a size of 5 before the show and 7 now, it is given
    // -2. A stored size of 0 means there is nothing to go back to.
    if (sizeBeforeShow_ > 0) camera->Zoom(sizeBeforeShow_ - camera->Size(), 0);
    if (MansionView* view = view_.Get()) camera->RemoveFollowTarget(view->CameraCenter());
  }
  if (MansionView* view = view_.Get()) view->ClearOffers();
  gate_.StopListening();
  // A decor asked for before the hide must not be unlocked by a reward at a later show.
  // RewardHandler turns a reward away while this is null.
  pendingAdDecor_ = nullptr;
  if (MansionView* view = view_.Get()) view->ClearRoomViews();
  Save();
}

// The tweens are dropped without being completed, unlike in OnHide, so no decor is placed while
// the scene is being left.
void MansionPresenter::OnExit() {
  KillSequences();
  BaseViewPresenter::OnExit();
}

void MansionPresenter::SetActiveHomeButton(bool active) {
  if (MansionView* view = view_.Get()) view->SetActiveHomeButton(active);
}

// Hiding also saves, through OnHide. In a scene without a home screen the mansion is hidden and
// nothing takes its place.
void MansionPresenter::HomeHandler() {
  Hide();
  framework::BaseScenePresenter<>* scene = ScenePresenter();
  if (!scene) return;
  if (auto home = scene->GetViewPresenter<screens::HomePresenter>()) home->Show();
}

void MansionPresenter::NextLevelHandler() {
  Save();
  game::LevelProgression& progression = services_.levelProgression;
  // With 50 levels, a stage id up to 48 loads the gameplay, and 49 or above goes on to the end
  // screen.
  if (progression.CurrentStageId() < progression.NumberOfLevels() - 1) {
    (void)screens::SceneRoutes::LoadGameplay(Context()); // logged there; the screen stays
    return;
  }
  framework::BaseScenePresenter<>* scene = ScenePresenter();
  auto* context = dynamic_cast<game::GameContext*>(Context());
  if (!scene || !context) return;
  // The menu may hold one already: that one is shown rather than a second one refused.
  if (auto endGame =
          screens::EndGamePresenter::GetOrCreate(*scene, context->PlayerData(), progression, services_.saveManager))
    endGame->Show();
}

void MansionPresenter::OnDecor(game::Decor&, bool) {}

int MansionPresenter::PlayerCoins() const {
  const game::Currency* gold = services_.currencyRepository.GetCurrency(game::CurrencyType::Gold);
  return gold ? gold->TotalAmount() : 0;
}

// The ids are compared as text: a configured 7 matches "7" but not "07".
bool MansionPresenter::CheckFirstFreeDecor(const game::Decor& decor) const {
  return decor.Id() == std::to_string(ConfigInt(services_.remoteConfig, "DecorFisrtFree"));
}

void MansionPresenter::FillOffersDefault() {
  MansionView* view = view_.Get();
  if (!view) return;
  // With a maximum of 3 and 2 offers standing, one more decor is asked for, and the two on show
  // are excluded so that neither is offered twice.
  const int max = ConfigInt(services_.remoteConfig, "DecorOfferMax");
  const std::vector<game::Decor*> decors =
      services_.mansionManager.GetNextDecorsExclude(max - view->OfferCount(), view->GetCurrentOfferDecors());
  for (game::Decor* decor : decors) {
    const game::DecorRoom* room = services_.mansionManager.GetRoom(decor->RoomId());
    // A decor whose room cannot be found is offered as locked.
    const bool locked = !room || !room->IsUnlocked();
    std::shared_ptr<engine::Sprite> icon =
        services_.spriteRepository ? services_.spriteRepository->GetDecor(decor->IconPath()) : nullptr;
    // A decor without ads is sold for coins. The free one is looked for only among the ad decors,
    // and its offer carries no locked flag.
    if (!decor->Ads())
      view->AddOffer(*decor, locked, false, std::move(icon));
    else if (CheckFirstFreeDecor(*decor))
      view->AddOfferClaimFreeNotAds(*decor, std::move(icon));
    else
      view->AddOffer(*decor, locked, true, std::move(icon));
  }
  // Runs over the offers after each refill, because a purchase may have left too few coins for
  // those that were already there.
  view->CheckOfferCoinState(PlayerCoins());
}

// A press ends in one of three ways: a locked offer just shows the spot and names the level
// needed, a coin offer is paid and placed at once, and an ad offer waits for RewardHandler.
void MansionPresenter::UnlockDecorHandler(game::Decor& decor, bool locked, bool ad) {
  game::DecorRoom* room = services_.mansionManager.GetRoom(decor.RoomId());
  if (!room) {
    engine::Log::Error("Mansion: no decor room " + decor.RoomId() + " for the decor " + decor.Id());
    return;
  }
  if (locked) {
    LookAtDecor(*room, decor);
    ShowToast(framework::LocalizeExtensions::Localize("LevelNotUnlock", {room->UnlockLevel()}));
    return;
  }
  if (!ad) {
    // Payment comes first, so a refused purchase leaves the decor, the offers and the save
    // untouched.
    if (!UnlockByCoin(decor)) return;
    SendUnlock(decor, "normal");
    decor.Decorate();
    MansionView* view = view_.Get();
    if (view) view->RemoveOffer(decor);
    // The old offer must be gone by now. With a maximum of 3 and a full row, 3 - 3 would ask for
    // no replacement, while 3 - 2 asks for one.
    FillOffersDefault();
    StartDecorSequence(*room, decor);
    if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>())
      audio->PlaySound(kDecorSound, 1);
    OnDecor(decor, false);
    Save();
    // With 80 coins left and offers totalling 100, the next level button comes up. When the coins
    // cover the total, the button is left as it is.
    if (view && PlayerCoins() < view->TotalOfferCoin()) view->SetActiveNextLevelButton(true);
    return;
  }
  // The decor is noted inside the gate's callback and not before the request, so a request for
  // which the gate does not call back leaves nothing pending.
  game::Decor* asked = &decor;
  (void)gate_.Request(services::RewardData(kDecorRewardId, services::AdPlacement(kDecorPlacement)),
                      [this, asked] { pendingAdDecor_ = asked; }); // no video: the gate has told the player
}

// On false nothing has been spent and the player has been told, so the caller can simply stop.
bool MansionPresenter::UnlockByCoin(game::Decor& decor) {
  if (services_.currencyRepository.HasEnough(game::CurrencyType::Gold, decor.Coin())) {
    services_.currencyRepository.Sink(game::CurrencyType::Gold, static_cast<float>(decor.Coin()));
    return true;
  }
  ShowToast(framework::LocalizeExtensions::Localize("NotEnoughCoin"));
  return false;
}

void MansionPresenter::RewardHandler(const services::RewardData& reward) {
  // The gate answers only this screen's own request; the decor is the one that request was for.
  game::Decor* decor = std::exchange(pendingAdDecor_, nullptr);
  // The pending decor has already been taken out, even when the reward is turned away here, so one
  // press cannot unlock a decor twice.
  if (!decor || reward.RewardId() != kDecorRewardId) {
    engine::Log::Warning("Mansion: a decor reward with no decor pressed for it");
    return;
  }
  game::DecorRoom* room = services_.mansionManager.GetRoom(decor->RoomId());
  if (!room) return;
  SendUnlock(*decor, "watch_ads");
  decor->Decorate();
  if (MansionView* view = view_.Get()) view->RemoveOffer(*decor);
  FillOffersDefault();
  StartDecorSequence(*room, *decor);
  OnDecor(*decor, true);
  Save();
}

// Claims a decor without coins or video. Unlike the other unlocks it builds a sequence of its own,
// which brings the camera point back afterwards.
void MansionPresenter::FreeDecorHandler(game::Decor& decor) {
  SendUnlock(decor, "normal");
  game::DecorRoom* room = services_.mansionManager.GetRoom(decor.RoomId());
  if (!room) return;
  decor.Decorate();
  MansionView* view = view_.Get();
  if (!view) return;
  view->RemoveOffer(decor);
  FillOffersDefault();
  view->ShowOffers();
  engine::Transform* center = view->CameraCenter();
  if (!center) return;
  game::Decor* placed = &decor;
  game::DecorRoom* placedRoom = room;
  // The steps run one after another: move to the decor, place it with its sound on arrival, wait
  // one second, then return to the origin.
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(
      engine::DOMove(center, DecorPoint(*room, decor), kCameraMoveDuration).OnComplete([this, placedRoom, placed] {
        // The view is looked up again because it may be gone by the time the move ends.
        if (MansionView* live = view_.Get()) live->DecorRoom(*placedRoom, *placed);
        if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>())
          audio->PlaySound(kDecorSound, 1);
      }));
  sequence.AppendInterval(1.0f);
  sequence.Append(
      engine::DOMove(center, {0, 0, 0}, kCameraMoveDuration).OnComplete([this, placed] { OnDecor(*placed, false); }));
  sequence.SetTarget(center->Owner());
  // Kept so that a hide in mid-move can complete it and still place the decor.
  sequences_.push_back(sequence);
}

// Falls back to the origin when there is no view or the decor has no spot in it.
engine::Vec3 MansionPresenter::DecorPoint(game::DecorRoom& room, game::Decor& decor) const {
  MansionView* view = view_.Get();
  engine::Transform* point = view ? view->FindDecorTransform(room, decor) : nullptr;
  return point ? point->Position() : engine::Vec3{};
}

// Gives an empty tween when there is no camera point, which StartDecorSequence recognizes by its
// not being active.
engine::Tween MansionPresenter::MoveCameraCenter(engine::Vec3 to) {
  MansionView* view = view_.Get();
  engine::Transform* center = view ? view->CameraCenter() : nullptr;
  if (!center) return {};
  engine::Tween move = engine::DOMove(center, to, kCameraMoveDuration);
  move.SetTarget(center->Owner());
  // Finished moves are cleared out here, so the list does not grow with each press.
  std::erase_if(sequences_, [](const engine::Tween& tween) { return !tween.IsActive(); });
  // The list and the caller share the same move, so an OnComplete added by the caller also runs
  // when OnHide completes it.
  sequences_.push_back(move);
  return move;
}

void MansionPresenter::StartDecorSequence(game::DecorRoom& room, game::Decor& decor) {
  // The callback runs after this method has returned, so it captures pointers and the room and
  // decor must live until then.
  game::Decor* placed = &decor;
  game::DecorRoom* placedRoom = &room;
  engine::Tween move = MoveCameraCenter(DecorPoint(room, decor));
  if (!move.IsActive()) return;
  move.OnComplete([this, placedRoom, placed] {
    MansionView* view = view_.Get();
    if (!view) return;
    view->DecorRoom(*placedRoom, *placed);
    // Checked again at the end of the move, which also covers decors paid for with a video, as
    // RewardHandler makes no such check.
    if (PlayerCoins() < view->TotalOfferCoin()) view->SetActiveNextLevelButton(true);
  });
}

void MansionPresenter::LookAtDecor(game::DecorRoom& room, game::Decor& decor) {
  (void)MoveCameraCenter(DecorPoint(room, decor)); // nothing to move without a view
}

// The text is compared by content, and anything other than "watch_ads" is logged as normal, free
// claims included. Without a tracker nothing is sent.
void MansionPresenter::SendUnlock(const game::Decor& decor, const char* unlockType) {
  if (!services_.tracker) return;
  const services::UnlockType type =
      std::string_view(unlockType) == "watch_ads" ? services::UnlockType::watch_ads : services::UnlockType::normal;
  services_.tracker->LogEvent(
      services::Feature_UNLOCK_ITEMS(services::UnlockItemType::decorations, decor.Name(), type, kFrom));
}

void MansionPresenter::Save() {
  (void)services_.saveManager.Save(); // the manager logs a failure and keeps the last save
}

void MansionPresenter::ShowToast(const std::string& text) {
  (void)screens::AutoHideNotificationDialog::Open(services_.dialogManager, text); // not opened: not shown
}

// Stops the moves where they are, without their callbacks. The list is empty afterwards, so the
// destructor can call this again after OnExit.
void MansionPresenter::KillSequences() {
  for (engine::Tween& tween : sequences_)
    tween.Kill();
  sequences_.clear();
}

} // namespace mansion
