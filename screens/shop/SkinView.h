#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "framework/dialogs/ComponentSlot.h"
#include "framework/presenters/BaseView.h"
#include "screens/shop/SkinPanel.h"
#include "screens/shop/TabButton.h"

namespace screens {

// The skin and pet shop: the player character, a skin tab and a pet tab, each a panel of
// cells, and a close button.
class SkinView : public framework::BaseView {
public:
  static constexpr const char* kTypeName = "SkinView";

  void Initialize() override;
  // The character wears the skin, slots back in their setup pose.
  void SetCharacterSkin(const std::string& skinName);
  // The unlock burst over the cell.
  void SpawnStarEffect(SkinPreview& cell);
  void SetActiveTabpet(bool active);

  TabController* GetTabController() const { return tabController_.Get(); }
  const engine::TemplateRef& RowTemplate() const { return rowTemplate_; }
  const engine::TemplateRef& SkinPreviewTemplate() const { return skinPreviewTemplate_; }
  const engine::TemplateRef& AdButTemplate() const { return adButTemplate_; }
  const engine::TemplateRef& CoinButTemplate() const { return coinButTemplate_; }
  SkinPanel* GetSkinPanel() const { return skinPanel_.Get(); }
  SkinPanel* GetPetPanel() const { return petPanel_.Get(); }
  engine::skeleton::SkeletonGraphic* CharacterSkeleton() const { return characterSkeleton_.Get(); }
  engine::GameObject* TabPetObject() const { return tabPetObject_.Get(); }
  engine::ui::Button* CloseButton() const { return closeBut_.Get(); }
  // The skin the character wears now; empty before the first.
  const std::string& CharacterSkinName() const { return characterSkin_; }

  engine::Event<> OnCloseClick;

  // Object paths "closeBut", "tabController", "skinPanel", "petPanel", "characterSkeleton",
  // "tabPetObject"; template paths "rowTemplate", "skinPreviewTemplate", "adButTemplate",
  // "coinButTemplate", "unlockFxTemplate".
  static void ReadFields(SkinView& view, engine::ComponentFields& fields);

private:
  framework::ComponentSlot<engine::ui::Button> closeBut_;
  framework::ComponentSlot<TabController> tabController_;
  engine::TemplateRef rowTemplate_;
  engine::TemplateRef skinPreviewTemplate_;
  framework::ComponentSlot<SkinPanel> skinPanel_;
  framework::ComponentSlot<SkinPanel> petPanel_;
  engine::TemplateRef adButTemplate_;
  engine::TemplateRef coinButTemplate_;
  framework::ComponentSlot<engine::skeleton::SkeletonGraphic> characterSkeleton_;
  engine::TemplateRef unlockFxTemplate_;
  engine::Ref<engine::GameObject> tabPetObject_;
  std::string characterSkin_;
  engine::Subscription close_;
};

} // namespace screens
