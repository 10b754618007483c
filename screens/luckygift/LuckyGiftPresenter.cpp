/*
 * Draws a random gift, shows it in an opening box and hands it over when a rewarded video pays
 * out. SelectGiftHandler records the type and the item or amount, KeepItHandler asks the gate for
 * the video, and RewardHandler gives what was recorded. The gate is told to listen on show and to
 * stop on hide, so a reward is expected only while the screen is up. The gift data is read when a
 * box is chosen and has to be set by then.
 */
#include "screens/luckygift/LuckyGiftPresenter.h"

#include <array>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/utils/ListExtension.h"
#include "framework/utils/MathUtils.h"
#include "game/context/GameContext.h"
#include "screens/common/Routines.h"
#include "screens/levelcomplete/ResultScreenParts.h"
#include "services/analytics/FeatureRecords.h"

namespace screens {
namespace {

constexpr const char* kFrom = "lucky_gift";

// Shows the keep panel after a wait. The presenter is held weakly meanwhile, so the wait does not
// keep it alive, and the panel is left alone if the presenter or its view has gone. The static
// cast relies on the caller passing a LuckyGiftPresenter.
engine::Task<void> KeepLater(std::weak_ptr<framework::BaseViewPresenter<>> weak, double ms) {
  co_await engine::Delay(ms);
  auto self = std::static_pointer_cast<LuckyGiftPresenter>(weak.lock());
  if (self && self->View()) self->View()->SetActivePanelKeep(true);
}

} // namespace

LuckyGiftPresenter::LuckyGiftPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                                       services::IAdAdapter& ads, framework::DialogManager* dialogManager,
                                       game::PetRepository& petRepository, game::SkinRepository& skinRepository,
                                       game::DecorRepository& decorRepository, game::MansionManager& mansionManager,
                                       game::CurrencyRepository& currencyRepository,
                                       framework::ISaveManager& saveManager,
                                       const game::IConfigRepository& configRepository,
                                       std::shared_ptr<services::IAnalyticTracker> tracker,
                                       framework::SpriteRepository* spriteRepository)
    : BaseViewPresenter(scenePresenter, transform), ads_(ads), dialogManager_(dialogManager),
      petRepository_(petRepository), skinRepository_(skinRepository), decorRepository_(decorRepository),
      mansionManager_(mansionManager), currencyRepository_(currencyRepository), saveManager_(saveManager),
      configRepository_(configRepository), tracker_(std::move(tracker)), spriteRepository_(spriteRepository),
      gate_(ads, dialogManager) {}

// Takes the services from the game context. The result has to live in a shared_ptr: weak_from_this
// would otherwise give an empty pointer and the keep panel would not appear.
std::shared_ptr<LuckyGiftPresenter> LuckyGiftPresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                               engine::Transform* transform,
                                                               game::GameContext& context) {
  return std::make_shared<LuckyGiftPresenter>(
      scenePresenter, transform, context.Ads(), context.DialogManager(), context.PetRepository(),
      context.SkinRepository(), context.DecorRepo(), context.MansionManager(), context.CurrencyRepo(),
      context.SaveManager(), context.ConfigRepository(), context.Tracker(), context.SpriteRepository());
}

void LuckyGiftPresenter::AddViews() {
  EnsureViewTemplate<LuckyGiftView>(GetTransform(), kViewTemplate);
  view_ = AddView<LuckyGiftView>(true);
  LuckyGiftView* view = view_.Get();
  if (!view) return;
  subscriptions_.push_back(view->OnKeepIt.Subscribe([this] { KeepItHandler(); }));
  subscriptions_.push_back(view->OnSelectGift.Subscribe([this] { SelectGiftHandler(); }));
  subscriptions_.push_back(view->OnLostIt.Subscribe([this] { LoseItHandler(); }));
}

void LuckyGiftPresenter::OnShow() {
  // The reward's own data is ignored, because what is given depends on the gift drawn earlier.
  gate_.Listen([this](const services::RewardData&) { RewardHandler(); });
}

void LuckyGiftPresenter::OnHide() {
  // RewardHandler does not save, so this call on hide is the presenter's only one.
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
  gate_.StopListening();
}

// Picks the type by a weighted draw. A pet, skin or decor item takes part only when its chance is
// positive and the game still has one to give. With chances of 10, 20, 5 and 70 and every skin
// unlocked, the weights are 10, 0, 5 and 70. When the first three are all zero, coins get 100
// whatever their own chance says.
std::string LuckyGiftPresenter::RandomGift() const {
  // The order must match the weights below, since the drawn index picks from this list.
  static constexpr std::array<const char*, 4> kTypes = {"pet", "skin", "decor", "coin"};
  std::array<float, 4> weights{};
  if (GiftData) {
    if (!petRepository_.IsUnlockAll() && GiftData->PetChance() > 0) weights[0] = GiftData->PetChance();
    if (!skinRepository_.IsUnlockAll() && GiftData->SkinChance() > 0)
      weights[1] = static_cast<float>(GiftData->SkinChance());
    if (!mansionManager_.UseAllAvaiableDecor() && GiftData->DecorChance() > 0)
      weights[2] = static_cast<float>(GiftData->DecorChance());
    weights[3] = static_cast<float>(GiftData->CoinChance());
  } else {
    engine::Log::Warning("Lucky gift: no gift data; the gift is coins");
  }
  // Nothing else to give: coins for sure.
  if (weights[0] == 0 && weights[1] == 0 && weights[2] == 0) weights[3] = 100;
  return kTypes[static_cast<std::size_t>(framework::MathUtils::RandomIndexWeighted(weights))];
}

// Searches the rooms afresh on each call. Only the id is kept between the draw and the reward, so
// no decor pointer has to stay valid while the video plays. An id that is no longer found gives
// null.
game::Decor* LuckyGiftPresenter::DrawnDecor() const {
  if (decorId_.empty()) return nullptr;
  for (game::DecorRoom& room : mansionManager_.DecorRooms()) {
    for (game::Decor& decor : room.Decors()) {
      if (decor.Id() == decorId_) return &decor;
    }
  }
  return nullptr;
}

// Settles the gift before any video is asked for; the reward later only hands over what is
// recorded here.
void LuckyGiftPresenter::SelectGiftHandler() {
  LuckyGiftView* view = view_.Get();
  if (!view) return;
  view->SetActivePanelSelect(false);
  view->SetActiveOpenPanel(true);
  giftType_ = RandomGift();
  // Stays null for coins, for a draw that finds nothing and when there is no sprite repository.
  std::shared_ptr<engine::Sprite> picture;
  if (giftType_ == "pet") {
    // The draw comes before the repository check, so `pet_` is filled even when there is no
    // picture to show.
    if (petRepository_.TryRandomAvailablePet(pet_) && spriteRepository_)
      picture = spriteRepository_->GetPetPreview(pet_->PreviewImage());
  } else if (giftType_ == "skin") {
    if (skinRepository_.TryRandomAvailableSkin(skin_) && spriteRepository_)
      picture = spriteRepository_->GetSkinPreview(skin_->PreviewImage());
  } else if (giftType_ == "decor") {
    std::vector<game::Decor*> available =
        mansionManager_.GetAvailableDecors(mansionManager_.UnusedAvaiableDecorCount());
    // The draw may return null or point to a null entry; both end as an empty id, which DrawnDecor
    // answers with null.
    game::Decor** drawn = framework::IListExtension::RandomElement(available);
    decorId_ = drawn && *drawn ? (*drawn)->Id() : std::string();
    if (game::Decor* decor = DrawnDecor(); decor && spriteRepository_)
      picture = spriteRepository_->GetDecor(decor->IconPath());
  } else {
    view->SetActiveContentImage(false);
    view->SetActiveCoinGroup(true);
    auto amount = configRepository_.GetValue(game::ConfigKey::CoinLuckyGift);
    // A missing config value counts as zero coins.
    coin_ = amount ? amount->Int() : 0;
    view->SetCoinAmountText(coin_);
  }
  // The animation may finish after the presenter has gone, so its callback captures a weak pointer
  // instead of `this`.
  std::weak_ptr<BaseViewPresenter<>> weak = weak_from_this();
  // The wait starts when the opening completes: at 2000 ms the keep panel comes two seconds after
  // the box has opened.
  view->StartGiftOpenAnimation(std::move(picture), [weak] { StartRoutine(KeepLater(weak, kKeepDelayMs)); });
}

// The request's result is dropped because the reward comes back through the listener set in
// OnShow.
void LuckyGiftPresenter::KeepItHandler() { static_cast<void>(gate_.Request(kRewardId, kPlacement)); }

// Each item branch checks the type as well as the item, because `pet_`, `skin_` and `decorId_`
// keep their values from an earlier draw when a later one picks another type.
void LuckyGiftPresenter::RewardHandler() {
  // The tracker is optional: without it the item is still given and no event is sent.
  auto log = [this](services::UnlockItemType type, const std::string& name) {
    if (tracker_)
      tracker_->LogEvent(services::Feature_UNLOCK_ITEMS(type, name, services::UnlockType::watch_ads, kFrom));
  };
  if (giftType_ == "pet" && pet_) {
    pet_->Unlock();
    log(services::UnlockItemType::pets, pet_->Name());
  } else if (giftType_ == "skin" && skin_) {
    skin_->Unlock();
    log(services::UnlockItemType::skins, skin_->Name());
  } else if (giftType_ == "decor" && DrawnDecor()) {
    game::Decor* decor = DrawnDecor();
    decor->Decorate();
    log(services::UnlockItemType::decorations, decor->Name());
  } else {
    // The amount was fixed when the box was chosen, so the coins paid match the number on screen.
    currencyRepository_.Source(game::CurrencyType::Gold, static_cast<float>(coin_), true);
  }
}

} // namespace screens
