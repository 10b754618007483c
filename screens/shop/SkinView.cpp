/*
 * Holds the shop's widgets and template references and offers the presenter a few operations on
 * them. ReadFields fills the slots from the template; Initialize then hooks up the close button
 * and the tabs, so the fields must be read first.
 */
#include "screens/shop/SkinView.h"

#include "engine/skeleton/Skeleton.h"
#include "screens/common/ViewParts.h"
#include "screens/levelcomplete/ResultScreenParts.h"

namespace screens {

void SkinView::Initialize() {
  // Keeps a second call from subscribing to the close button again.
  if (Initialized()) return;
  BaseView::Initialize();
  if (engine::ui::Button* close = closeBut_.Get()) close_ = close->onClick.Subscribe([this] { OnCloseClick.Invoke(); });
  if (TabController* tabs = tabController_.Get()) tabs->Bind();
}

void SkinView::SetCharacterSkin(const std::string& skinName) {
  // The name is recorded even when there is no skeleton to dress, so CharacterSkinName reports the
  // last skin asked for.
  characterSkin_ = skinName;
  engine::skeleton::SkeletonGraphic* character = characterSkeleton_.Get();
  engine::skeleton::Skeleton* skeleton = character ? character->GetSkeleton() : nullptr;
  if (!skeleton) return;
  skeleton->SetSkin(skinName);
  // Changing the skin leaves slot attachments from the previous one in place; resetting the slots
  // brings in the new skin's own.
  skeleton->SetSlotsToSetupPose();
}

void SkinView::SpawnStarEffect(SkinPreview& cell) { SpawnEffectAt(unlockFxTemplate_, cell.GetTransform()); }

void SkinView::SetActiveTabpet(bool active) { SetObjectActive(tabPetObject_.Get(), active); }

void SkinView::ReadFields(SkinView& view, engine::ComponentFields& fields) {
  view.closeBut_.Read(fields, "closeBut");
  view.tabController_.Read(fields, "tabController");
  ReadTemplateField(fields, "rowTemplate", view.rowTemplate_);
  ReadTemplateField(fields, "skinPreviewTemplate", view.skinPreviewTemplate_);
  view.skinPanel_.Read(fields, "skinPanel");
  view.petPanel_.Read(fields, "petPanel");
  ReadTemplateField(fields, "adButTemplate", view.adButTemplate_);
  ReadTemplateField(fields, "coinButTemplate", view.coinButTemplate_);
  view.characterSkeleton_.Read(fields, "characterSkeleton");
  ReadTemplateField(fields, "unlockFxTemplate", view.unlockFxTemplate_);
  fields.Read("tabPetObject", view.tabPetObject_);
}

} // namespace screens
