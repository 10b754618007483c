/*
 * Spawns gift boxes from pooled templates, puts them under the container and passes their claims
 * on through one event. items_ is the shared state: the two add methods append to it, the
 * first-claim update swaps entries in it, and the mix and the free marks walk it. Each new box
 * goes through SetItemPreviewGeneral, which wires its claim and resets its transform. The mix is a
 * coroutine that hides the boxes, plays the big box and brings them back one at a time. Refs are
 * tested before use, because a box or the view itself can be gone by then.
 */
#include "screens/dailyrewards/DailyRewardsView.h"

#include <algorithm>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/ui/RectTransform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/InvariantNumber.h"
#include "screens/common/Routines.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {
namespace {

// Walks the whole tree under the object. An object without a RectTransform keeps its layer, but
// its children are still visited, so rectangles nested below it are reached too.
void ToLayer(engine::GameObject& object, int layer) {
  if (object.GetComponent<engine::ui::RectTransform>()) object.SetLayer(layer);
  engine::Transform* t = object.GetTransform();
  for (std::size_t i = 0; i < t->ChildCount(); ++i)
    ToLayer(*t->GetChild(i)->Owner(), layer);
}

} // namespace

void DailyRewardsView::Initialize() {
  // A repeated call must not subscribe to the back button again, or one click would invoke
  // OnClickBack twice.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* back = btnBack_.Get())
    subscriptions_.push_back(back->onClick.Subscribe([this] { OnClickBack.Invoke(); }));
  // The big box stays hidden until Mix switches it on.
  SetOwnerActive(boxSkeleton_.Get(), false);
}

void DailyRewardsView::AddItemPreview(const std::string& id, bool ads, game::DailyRewardsDataType dataType,
                                      std::shared_ptr<engine::Sprite> skin, int coins, bool maskFree) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool) return;
  DailyRewardsItemView* box = nullptr;
  if (dataType == game::DailyRewardsDataType::SKIN) {
    // Without a template nothing is spawned and the null pointer falls through to the shared error
    // below, as does a failed spawn.
    auto* skinBox = skinTemplate_ ? pool->Spawn<DailyRewardsSkinView>(skinTemplate_) : nullptr;
    if (skinBox) {
      skinBox->SetSpriteSkin(std::move(skin));
      skinBox->SetSkin(maskFree);
    }
    box = skinBox;
  } else {
    auto* coinBox = coinTemplate_ ? pool->Spawn<DailyRewardsCoinView>(coinTemplate_) : nullptr;
    if (coinBox) coinBox->SetCoin(coins, maskFree);
    box = coinBox;
  }
  if (!box) {
    engine::Log::Error("Daily rewards view: no box template for reward " + id);
    return;
  }
  StartRoutine(box->Initialized(id, ads, startDelayTimeShow_));
  SetItemPreviewGeneral(*box, id, ads);
  // Only boxes that were really spawned get here, so a failed reward leaves no empty entry in
  // items_.
  items_.emplace_back(box);
}

void DailyRewardsView::AddItemSkinPreviewFirstClaim(const std::string& id, std::shared_ptr<engine::Sprite> skin,
                                                    int ammountCoin) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  auto* box = pool && skinTemplate_ ? pool->Spawn<DailyRewardsSkinView>(skinTemplate_) : nullptr;
  if (!box) {
    engine::Log::Error("Daily rewards view: no skin box template");
    return;
  }
  box->SetSpriteSkin(std::move(skin));
  // The same skin box as in AddItemPreview, but with a coin figure added and with ads fixed to
  // false.
  box->SetSkin(true);
  box->SetCoin(ammountCoin);
  StartRoutine(box->Initialized(id, false, startDelayTimeShow_));
  SetItemPreviewGeneral(*box, id, false);
  items_.emplace_back(box);
}

void DailyRewardsView::SetItemPreviewGeneral(DailyRewardsItemView& box, const std::string& id, bool ads) {
  box.SetButton(id, ads);
  // The box's claim is forwarded with its id, ads flag and action; the action is moved on, so this
  // handler must not use it afterwards.
  subscriptions_.push_back(
      box.OnClaim.Subscribe([this](const std::string& claimId, bool claimAds, DailyRewardsItemView::Action action) {
        OnClaimDailyRewardsItemView.Invoke(claimId, claimAds, std::move(action));
      }));
  engine::Transform* t = box.GetTransform();
  if (engine::GameObject* container = container_.Get()) t->SetParent(container->GetTransform(), false);
  // A pooled box can carry the transform of an earlier use, so scale, position and rotation are
  // set afresh after the parent is.
  t->SetLocalScale(engine::Vec3::One());
  t->SetLocalPosition(engine::Vec3{});
  t->SetLocalRotation(engine::Quat::Identity());
  ToLayer(*box.Owner(), kUiLayer);
}

void DailyRewardsView::UpdateItemPreviewFirstClaim(const std::vector<game::DailyRewardsRuntime>& coins, int totalItem) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  std::vector<std::pair<engine::Ref<DailyRewardsItemView>, int>> places;
  std::size_t next = 0;
  // The smaller of the two counts bounds the walk: totalItem 4 with 3 boxes gives last = 2, and an
  // empty list gives -1, so the loop does not run.
  const int last = std::min(totalItem, static_cast<int>(items_.size())) - 1;
  // Runs from the back because a swap erases at index and appends at the end, which leaves the
  // lower indices as they were. With A, B, C, D, B claimed and three coin entries, D takes the
  // first entry, C the second and A the third, and items_ ends as B, d, c, a.
  for (int index = last; index >= 0; --index) {
    // A copy, since the erase and the append below would invalidate a reference into items_.
    const engine::Ref<DailyRewardsItemView> box = items_[static_cast<std::size_t>(index)];
    if (!box) continue;
    // Read before the box is despawned, so that its replacement can take over the place.
    const int place = box->GetTransform()->GetSiblingIndex();
    if (box->IsClaim()) {
      places.emplace_back(box, place);
      continue;
    }
    // Boxes that cannot be swapped stay as they are, but their place is still recorded for the
    // final ordering.
    if (next >= coins.size() || !pool || !coinTemplate_) {
      places.emplace_back(box, place);
      continue;
    }
    const game::DailyRewardsRuntime& entry = coins[next++];
    auto* coinBox = pool->Spawn<DailyRewardsCoinView>(coinTemplate_);
    if (!coinBox) {
      places.emplace_back(box, place);
      continue;
    }
    // Despawned only once the new box exists, so a failed spawn keeps the old one on screen.
    pool->Despawn(box->Owner());
    int amount = 0;
    if (!framework::InvariantNumber::TryParse(entry.Data, amount))
      engine::Log::Warning("Daily rewards: the coin amount \"" + entry.Data + "\" of " + entry.Id + " is no number");
    coinBox->SetCoin(amount, false);
    SetItemPreviewGeneral(*coinBox, entry.Id, true);
    items_.erase(items_.begin() + index);
    items_.emplace_back(coinBox);
    places.emplace_back(engine::Ref<DailyRewardsItemView>(coinBox), place);
  }
  // Covers every live box, the claimed and unswapped ones included.
  for (const auto& ref : items_) {
    DailyRewardsItemView* box = ref.Get();
    if (!box) continue;
    StartRoutine(box->SetActiveButtons(true));
    box->PlayAnimIdle();
    box->SetPositionGiftDefault();
  }
  // Each box where the box it replaced stood.
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [box, place] : places) {
    if (box) box->GetTransform()->SetSiblingIndex(place);
  }
}

void DailyRewardsView::PlayBig(const char* animation, float speed) {
  engine::skeleton::SkeletonGraphic* big = boxSkeleton_.Get();
  engine::skeleton::AnimationState* state = big ? big->GetAnimationState() : nullptr;
  if (!state) return;
  // Multiplies the entry's own time scale instead of replacing it: a scale of 1 with speed 1.25
  // plays a quarter faster. The animation does not loop.
  if (auto entry = state->SetAnimation(0, animation, false)) entry->SetTimeScale(entry->TimeScale() * speed);
}

engine::Task<void> DailyRewardsView::ShowMixAnim() { return Mix(engine::Ref<DailyRewardsView>(this)); }

// Static and given a Ref instead of using this, so that after each wait it can tell whether the
// view still exists and stop if not.
engine::Task<void> DailyRewardsView::Mix(engine::Ref<DailyRewardsView> self) {
  co_await engine::Delay(4000);
  if (!self) co_return;
  for (const auto& box : self->items_) {
    if (box) box->SetActiveSingleBox(false);
  }
  SetOwnerActive(self->boxSkeleton_.Get(), true);
  self->PlayBig("Mix", 1.25f);
  co_await engine::Delay(1500);
  if (!self) co_return;
  self->PlayBig("Mix_Idle", 1);
  co_await engine::Delay(500);
  if (!self) co_return;
  SetOwnerActive(self->boxSkeleton_.Get(), false);
  // A copy, because items_ may change while the loop below waits on a box.
  const std::vector<engine::Ref<DailyRewardsItemView>> boxes = self->items_;
  for (const auto& box : boxes) {
    if (!box) continue;
    box->SetActiveSingleBox(true);
    // Awaited inside the loop, so a box appears only after the buttons of the one before it are
    // done.
    co_await box->SetActiveButtons(true);
    if (!self) co_return;
  }
  // Comes last, after the live boxes are shown again.
  self->MarkFreeAllItem();
}

void DailyRewardsView::MarkFreeAllItem() {
  for (const auto& box : items_) {
    if (box) box->MakeMarkFree();
  }
}

void DailyRewardsView::ReadFields(DailyRewardsView& view, engine::ComponentFields& fields) {
  fields.Read("container", view.container_);
  ReadTemplateField(fields, "coinTemplate", view.coinTemplate_);
  ReadTemplateField(fields, "skinTemplate", view.skinTemplate_);
  view.btnBack_.Read(fields, "btnBack");
  fields.Read("startDelayTimeShow", view.startDelayTimeShow_);
  view.boxSkeleton_.Read(fields, "boxSkeleton");
}

} // namespace screens
