/*
 * Runs the skin and pet shop: fills two panels with cells, then turns presses on the cells into
 * try-ons, selections and unlocks. AddViews builds the panels once and routes cell events to the
 * handlers, which find the live item through the id held by the cell. A coin purchase finishes
 * inside its handler, while a video only leaves the cell and its kind in currentPreview_ and
 * currentKind_ for RewardVideoHandler to pick up. The rewarded-video gate is listened to between
 * OnShow and OnHide.
 */
#include "screens/shop/SkinPresenter.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/assets/cache/SpriteRepository.h"
#include "framework/localization/LocalizeExtensions.h"
#include "framework/utils/StringNumber.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/home/HomePresenter.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {
namespace {

// Both unlock events carry this as the place the unlock came from, so skins and pets report the
// same source.
constexpr const char* kFrom = "skin_shop";

// A vector of pointers to a concrete item type does not convert to a vector of ISkinData pointers,
// so a new vector is built, converting pointer by pointer. The items themselves are shared, not
// copied. The panel consumes this vector and leaves the repository's own list intact.
template <class T> std::vector<std::shared_ptr<game::ISkinData>> Items(const std::vector<std::shared_ptr<T>>& list) {
  return {list.begin(), list.end()};
}

} // namespace

SkinPresenter::SkinPresenter(framework::BaseScenePresenter<>& scenePresenter, engine::Transform* transform,
                             framework::DialogManager* dialogManager, game::SkinRepository& skinRepository,
                             game::PetRepository& petRepository, game::PlayerData& playerData,
                             game::CurrencyRepository& currencyRepository, services::IAdAdapter& ads,
                             framework::ISaveManager& saveManager, std::shared_ptr<services::IAnalyticTracker> tracker,
                             framework::SpriteRepository* spriteRepository)
    : BaseViewPresenter(scenePresenter, transform), dialogManager_(dialogManager), skinRepository_(skinRepository),
      petRepository_(petRepository), playerData_(playerData), currencyRepository_(currencyRepository), ads_(ads),
      saveManager_(saveManager), tracker_(std::move(tracker)), spriteRepository_(spriteRepository),
      gate_(ads, dialogManager) {
  // Its rows are built from the skins' state when the shop is first opened.
  BuildViewsOnFirstUse();
}

std::shared_ptr<SkinPresenter> SkinPresenter::Create(framework::BaseScenePresenter<>& scenePresenter,
                                                     engine::Transform* transform, game::GameContext& context) {
  return std::make_shared<SkinPresenter>(scenePresenter, transform, context.DialogManager(), context.SkinRepository(),
                                         context.PetRepository(), context.PlayerData(), context.CurrencyRepo(),
                                         context.Ads(), context.SaveManager(), context.Tracker(),
                                         context.SpriteRepository());
}

void SkinPresenter::AddViews() {
  EnsureViewTemplate<SkinView>(GetTransform(), kViewTemplate);
  skinView_ = AddView<SkinView>(true);
  SkinView* view = skinView_.Get();
  // Without a view there is nothing to fill or to listen to; the later handlers check skinView_
  // again for the same reason.
  if (!view) return;
  subscriptions_.push_back(view->OnCloseClick.Subscribe([this] { CloseClickHandler(); }));
  framework::SpriteRepository* sprites = spriteRepository_;
  if (SkinPanel* panel = view->GetSkinPanel()) {
    auto items = Items(skinRepository_.Skins());
    // The selected id is read here once, while the rows are built. Later changes of the selected
    // look go through SetSelectedPreview in SelectSkin.
    panel->CreateSkinRows(
        view->RowTemplate(), view->SkinPreviewTemplate(), view->AdButTemplate(), view->CoinButTemplate(), kItemsPerRow,
        items, playerData_.SelectedSkinId,
        [sprites](const std::string& name) { return sprites ? sprites->GetSkinPreview(name) : nullptr; });
    for (const auto& ref : panel->SkinPreviews()) {
      SkinPreview* cell = ref.Get();
      if (!cell) continue;
      subscriptions_.push_back(cell->OnClickClaim.Subscribe([this](SkinPreview* c) { UnlockSkinHandler(c); }));
      subscriptions_.push_back(cell->OnClickSelect.Subscribe([this](SkinPreview* c) { SelectSkinHandler(c); }));
    }
  }
  if (SkinPanel* panel = view->GetPetPanel()) {
    auto items = Items(petRepository_.Pets());
    // No pet is "selected": "-1" matches none.
    panel->CreateSkinRows(
        view->RowTemplate(), view->SkinPreviewTemplate(), view->AdButTemplate(), view->CoinButTemplate(), kItemsPerRow,
        items, "-1", [sprites](const std::string& name) { return sprites ? sprites->GetPetPreview(name) : nullptr; });
    for (const auto& ref : panel->SkinPreviews()) {
      SkinPreview* cell = ref.Get();
      if (!cell) continue;
      // Pet cells are wired for claims only, so a press on the cell itself neither selects the pet
      // nor changes the character.
      subscriptions_.push_back(cell->OnClickClaim.Subscribe([this](SkinPreview* c) { UnlockPetHandler(c); }));
      // On the pet panel the selected look means owned. It is set on the cell directly, not
      // through SetSelectedPreview, so several pets can have it at once.
      if (cell->SkinData() && cell->SkinData()->IsUnlocked()) cell->SetSelected(true);
    }
  }
}

// Tells the home scene from the gameplay scene. It decides where closing leads and whether the
// banner returns.
bool SkinPresenter::HasHome() const {
  framework::BaseScenePresenter<>* scenePresenter = ScenePresenter();
  return scenePresenter && scenePresenter->HasViewPresenter<HomePresenter>();
}

void SkinPresenter::OnShow() {
  ads_.Banner().Hide();
  gate_.Listen([this](const services::RewardData& reward) { RewardVideoHandler(reward); });
  // Read again on each show, so a pet tab unlocked since the last visit appears without rebuilding
  // the view.
  if (SkinView* view = skinView_.Get()) view->SetActiveTabpet(playerData_.UnlockTabPet());
}

void SkinPresenter::OnHide() {
  // The gameplay scene has no home: its banner comes back.
  if (!HasHome()) ads_.Banner().Show();
  gate_.StopListening();
}

void SkinPresenter::CloseClickHandler() {
  Hide();
  if (HasHome()) ScenePresenter()->GetViewPresenter<HomePresenter>()->Show();
}

// Gives null when the cell carries no data, and callers also treat a null from the repository as
// "do nothing". PetOf follows the same rule for pets.
std::shared_ptr<game::SkinRuntime> SkinPresenter::SkinOf(const SkinPreview& cell) const {
  return cell.SkinData() ? skinRepository_.GetSkinRuntime(cell.SkinData()->Id()) : nullptr;
}

std::shared_ptr<game::PetRuntime> SkinPresenter::PetOf(const SkinPreview& cell) const {
  return cell.SkinData() ? petRepository_.GetPetRuntime(cell.SkinData()->Id()) : nullptr;
}

void SkinPresenter::SelectSkinHandler(SkinPreview* cell) {
  if (!cell || !cell->SkinData()) return;
  if (cell->SkinData()->IsUnlocked()) {
    SelectSkin(*cell);
  } else {
    ChangeTopSkin(*cell);
  }
}

// Makes an owned skin the player's choice: the selected look, the stored id and the character
// change together. It does not save. The unlock paths call it before Save, so the new id is
// already in the player data by then.
void SkinPresenter::SelectSkin(SkinPreview& cell) {
  const auto skin = SkinOf(cell);
  if (!skin) return;
  SkinView* view = skinView_.Get();
  if (SkinPanel* panel = view ? view->GetSkinPanel() : nullptr) panel->SetSelectedPreview(cell);
  playerData_.SelectedSkinId = skin->Id();
  if (view) view->SetCharacterSkin(skin->SkinName());
}

// A try-on: only the character changes. SelectedSkinId and the selected cell stay as they were, so
// a locked skin never becomes the player's choice this way.
void SkinPresenter::ChangeTopSkin(SkinPreview& cell) {
  const auto skin = SkinOf(cell);
  if (skin && skinView_) skinView_->SetCharacterSkin(skin->SkinName());
}

// Called after Sink, so the balance reported is the one read after the payment, not before it.
// With no gold currency found, 0 is reported.
void SkinPresenter::LogCoinSink(int price, services::CoinSinkTrigger trigger) {
  if (!tracker_) return;
  const game::Currency* gold = currencyRepository_.GetCurrency(game::CurrencyType::Gold);
  const int current = gold ? gold->TotalAmount() : 0;
  tracker_->LogEvent(services::Feature_COIN_SINK(framework::StringNumber::IntToText(current),
                                                 framework::StringNumber::IntToText(price), trigger));
}

void SkinPresenter::LogUnlockSkinEvent(const std::string& name, services::UnlockType unlockType) {
  if (tracker_)
    tracker_->LogEvent(services::Feature_UNLOCK_ITEMS(services::UnlockItemType::skins, name, unlockType, kFrom));
}

void SkinPresenter::LogUnlockPetEvent(const std::string& name, services::UnlockType unlockType) {
  if (tracker_)
    tracker_->LogEvent(services::Feature_UNLOCK_ITEMS(services::UnlockItemType::pets, name, unlockType, kFrom));
}

void SkinPresenter::ShowNotEnoughCoin() {
  AutoHideNotificationDialog::Open(dialogManager_, framework::LocalizeExtensions::Localize("NotEnoughCoin"));
}

void SkinPresenter::RequestVideo(SkinPreview& cell, Kind kind) {
  const char* rewardId = kind == Kind::Skin ? "skin" : "pet";
  // What the video is for is kept with the request: the player may change tab meanwhile.
  static_cast<void>(gate_.Request(rewardId, kPlacement, [this, &cell, kind] {
    // RewardVideoHandler takes the cell and kind from these two members, since the reward it
    // receives is not looked at. They must be set together, or a pet's id would be looked up among
    // the skins.
    currentPreview_ = &cell;
    currentKind_ = kind;
  }));
}

void SkinPresenter::UnlockSkinHandler(SkinPreview* cell) {
  if (!cell) return;
  const auto skin = SkinOf(*cell);
  if (!skin) return;
  // A price of 0 means the skin is not sold for coins: with Coin() 0 and Ads() 1 the coin block is
  // skipped and the video is requested.
  const int price = skin->skinData().Coin();
  if (price > 0) {
    if (currencyRepository_.HasEnough(game::CurrencyType::Gold, price)) {
      currencyRepository_.Sink(game::CurrencyType::Gold, static_cast<float>(price), "skin", skin->Id());
      LogCoinSink(price, services::CoinSinkTrigger::skin);
      // The unlock follows the payment and comes before SelectSkin, which is meant for owned
      // skins. Save comes last, after both the unlock and the selection.
      skin->Unlock();
      cell->SetActiveClaimButton(false);
      if (skinView_) skinView_->SpawnStarEffect(*cell);
      SelectSkin(*cell);
      LogUnlockSkinEvent(skin->Name(), services::UnlockType::normal);
      static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
    } else {
      ShowNotEnoughCoin();
    }
  }
  if (skin->skinData().Ads() > 0) RequestVideo(*cell, Kind::Skin);
}

void SkinPresenter::UnlockPetHandler(SkinPreview* cell) {
  if (!cell) return;
  const auto pet = PetOf(*cell);
  // An owned pet stops here, so a repeated claim can neither charge for it again nor ask for a
  // video.
  if (!pet || pet->IsUnlocked()) return;
  if (pet->UnlockCoin()) {
    const int price = pet->RequireCoin();
    if (currencyRepository_.HasEnough(game::CurrencyType::Gold, price)) {
      currencyRepository_.Sink(game::CurrencyType::Gold, static_cast<float>(price), "pet", pet->Id());
      LogCoinSink(price, services::CoinSinkTrigger::pet);
      pet->Unlock();
      cell->SetActiveClaimButton(false);
      if (skinView_) skinView_->SpawnStarEffect(*cell);
      // The cell is marked directly, leaving the looks of other owned pets alone. No selected id
      // is stored for pets.
      cell->SetSelected(true);
      LogUnlockPetEvent(pet->Name(), services::UnlockType::normal);
      static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
    } else {
      ShowNotEnoughCoin();
    }
    // Coins take precedence: a pet with a coin unlock never falls through to the video, even when
    // the player has too little gold.
    return;
  }
  if (pet->UnlockAds()) RequestVideo(*cell, Kind::Pet);
}

// Finishes what RequestVideo began. When the remembered cell is gone, or its item is not found,
// the handler returns before anything is unlocked, logged or saved.
void SkinPresenter::RewardVideoHandler(const services::RewardData&) {
  SkinPreview* cell = currentPreview_.Get();
  if (!cell) return;
  if (currentKind_ == Kind::Skin) {
    const auto skin = SkinOf(*cell);
    if (!skin) return;
    skin->Unlock();
    cell->SetActiveClaimButton(false);
    LogUnlockSkinEvent(skin->Name(), services::UnlockType::watch_ads);
    // Same order as a coin purchase: unlock, then select, with the save at the end. No coin sink
    // is logged, as no gold was spent.
    SelectSkin(*cell);
  } else {
    const auto pet = PetOf(*cell);
    if (!pet) return;
    pet->Unlock();
    cell->SetActiveClaimButton(false);
    cell->SetSelected(true);
    LogUnlockPetEvent(pet->Name(), services::UnlockType::watch_ads);
  }
  if (skinView_) skinView_->SpawnStarEffect(*cell);
  static_cast<void>(saveManager_.Save()); // the manager logs a failure and keeps the last save
}

} // namespace screens
