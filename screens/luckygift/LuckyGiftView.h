#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "screens/dailyrewards/GiftView.h"

namespace screens {

// The lucky gift: gift boxes to choose from, the chosen box opening on its gift, then the
// keep (by video) and lose buttons.
class LuckyGiftView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "LuckyGiftView";

  void Initialize() override;
  void SetActivePanelSelect(bool active);
  void SetActiveOpenPanel(bool active);
  void SetActivePanelKeep(bool active);
  void SetActiveContentImage(bool active);
  void SetActiveCoinGroup(bool active);
  void SetCoinAmountText(int amount);
  // The gift rises out of the opening box, with a burst; `completed` runs once the box's
  // opening has played.
  void StartGiftOpenAnimation(std::shared_ptr<engine::Sprite> picture, std::function<void()> completed);

  std::vector<GiftView*> Gifts() const;
  engine::GameObject* PanelSelect() const { return panelSelect_.Get(); }
  engine::GameObject* PanelOpen() const { return panelOpen_.Get(); }
  engine::GameObject* PanelKeep() const { return panelKeep_.Get(); }
  engine::ui::Button* KeepButton() const { return btnKeepIt_.Get(); }
  engine::ui::Button* LoseButton() const { return btnLoseIt_.Get(); }
  engine::ui::Image* ContentImage() const { return contentImage_.Get(); }
  engine::GameObject* CoinAmountGroup() const { return coinAmountGroup_.Get(); }
  engine::ui::Text* CoinAmountText() const { return coinAmountText_.Get(); }
  engine::skeleton::SkeletonGraphic* GiftBoxSkeleton() const { return giftBoxSkeleton_.Get(); }

  engine::Event<> OnSelectGift;
  engine::Event<> OnKeepIt;
  engine::Event<> OnLostIt;

  // "gifts", a list of object paths of the boxes; object paths "panelSelect", "panelOpen",
  // "panelKeep", "btnKeepIt", "btnLoseIt", "giftBoxSkeleton", "boxContentRoot",
  // "contentImage", "targetOpenGift", "coinAmountGroup", "coinAmountText",
  // "starExplosionRoot"; "burstTemplate" (a template path).
  static void ReadFields(LuckyGiftView& view, engine::ComponentFields& fields);

protected:
  void OnDestroy() override;

private:
  std::vector<engine::Ref<engine::GameObject>> gifts_;
  engine::Ref<engine::GameObject> panelSelect_;
  engine::Ref<engine::GameObject> panelOpen_;
  engine::Ref<engine::GameObject> panelKeep_;
  framework::ComponentSlot<engine::ui::Button> btnKeepIt_;
  framework::ComponentSlot<engine::ui::Button> btnLoseIt_;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> giftBoxSkeleton_;
  engine::Ref<engine::GameObject> boxContentRoot_;
  framework::ComponentSlot<engine::ui::Image> contentImage_;
  engine::Ref<engine::GameObject> targetOpenGift_;
  engine::Ref<engine::GameObject> coinAmountGroup_;
  framework::ComponentSlot<engine::ui::Text> coinAmountText_;
  engine::TemplateRef burstTemplate_;
  engine::Ref<engine::GameObject> starExplosionRoot_;
  std::vector<engine::Subscription> subscriptions_;
  engine::Subscription openComplete_;
  std::vector<engine::Tween> tweens_;
};

} // namespace screens
