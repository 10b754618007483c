#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "game/data/SheetRecords.h"
#include "game/repositories/ItemRuntime.h"
#include "screens/dailyrewards/DailyRewardsItemView.h"

namespace screens {

// The daily rewards: four gift boxes from pooled templates under a container, a big box
// that mixes them, and a back button.
class DailyRewardsView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "DailyRewardsView";
  // The layer every rectangle of a box goes to.
  static constexpr int kUiLayer = 5;

  void Initialize() override;

  // A box of `dataType`: a skin box shows `skin`, a coin box `coins`. Its appearance starts.
  void AddItemPreview(const std::string& id, bool ads, game::DailyRewardsDataType dataType,
                      std::shared_ptr<engine::Sprite> skin, int coins, bool maskFree);
  // A first-visit box: the skin's picture with a coin figure, free.
  void AddItemSkinPreviewFirstClaim(const std::string& id, std::shared_ptr<engine::Sprite> skin, int ammountCoin);
  void SetItemPreviewGeneral(DailyRewardsItemView& box, const std::string& id, bool ads);
  // The first-visit boxes not claimed become video boxes of the coin entries, in place.
  void UpdateItemPreviewFirstClaim(const std::vector<game::DailyRewardsRuntime>& coins, int totalItem);
  // The mix of the boxes by the big box, then each box's claim button.
  engine::Task<void> ShowMixAnim();
  void MarkFreeAllItem();

  const std::vector<engine::Ref<DailyRewardsItemView>>& Items() const { return items_; }
  engine::GameObject* Container() const { return container_.Get(); }
  engine::ui::Button* BackButton() const { return btnBack_.Get(); }
  engine::skeleton::SkeletonGraphic* BoxSkeleton() const { return boxSkeleton_.Get(); }
  float StartDelayTimeShow() const { return startDelayTimeShow_; }

  engine::Event<> OnClickBack;
  engine::Event<const std::string&, bool, DailyRewardsItemView::Action> OnClaimDailyRewardsItemView;

  // Object paths "container", "btnBack", "boxSkeleton"; template paths "coinTemplate",
  // "skinTemplate"; seconds "startDelayTimeShow".
  static void ReadFields(DailyRewardsView& view, engine::ComponentFields& fields);

private:
  static engine::Task<void> Mix(engine::Ref<DailyRewardsView> self);
  void PlayBig(const char* animation, float speed);

  engine::Ref<engine::GameObject> container_;
  engine::TemplateRef coinTemplate_;
  engine::TemplateRef skinTemplate_;
  framework::ComponentSlot<engine::ui::Button> btnBack_;
  float startDelayTimeShow_ = 0.5f;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> boxSkeleton_;
  std::vector<engine::Ref<DailyRewardsItemView>> items_;
  std::vector<engine::Subscription> subscriptions_;
};

} // namespace screens
