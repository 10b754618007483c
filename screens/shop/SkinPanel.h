#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/dialogs/ComponentSlot.h"
#include "game/repositories/ItemRuntime.h"
#include "screens/shop/ClaimButtons.h"

namespace screens {

// One cell of the shop: the item's picture on a background with a selected and an
// unselected look, and the item's claim buttons. A press on the cell raises OnClickSelect,
// a press on a claim button OnClickClaim.
class SkinPreview : public engine::Component {
public:
  static constexpr const char* kTypeName = "SkinPreview";

  void SetSelected(bool selected);
  bool IsSelectedLook() const { return selected_; }
  void SetPreviewImage(std::shared_ptr<engine::Sprite> sprite);
  // The button goes under the claim root (position 0, scale 1) and its click claims.
  void AddClaimButton(ClaimButtonBase& button);
  void SetActiveClaimButton(bool active);
  bool ClaimButtonsShown() const;
  void ClaimHandler() { OnClickClaim.Invoke(this); }
  void SelectHandler() { OnClickSelect.Invoke(this); }
  // Listens to the press on the cell; the panel calls it, and Start again (once only).
  void Bind();

  void SetSkinData(std::shared_ptr<game::ISkinData> data) { skinData_ = std::move(data); }
  const std::shared_ptr<game::ISkinData>& SkinData() const { return skinData_; }
  engine::ui::Image* PreviewImage() const { return previewImage_.Get(); }
  engine::ui::Image* StageImage() const { return stageImage_.Get(); }
  engine::GameObject* ClaimButRoot() const { return claimButRoot_.Get(); }
  // The claim buttons added, in order.
  const std::vector<engine::Ref<ClaimButtonBase>>& ClaimButtons() const { return claimButtons_; }

  engine::Event<SkinPreview*> OnClickClaim;
  engine::Event<SkinPreview*> OnClickSelect;

  // Object paths "previewImage", "stageImage", "claimButRoot", "selectButton" (the button
  // the press on the cell comes from); sprites "unselectedStage", "selectedStage".
  static void ReadFields(SkinPreview& cell, engine::ComponentFields& fields);

protected:
  void Start() override { Bind(); }

private:
  framework::ComponentSlot<engine::ui::Image> previewImage_;
  framework::ComponentSlot<engine::ui::Image> stageImage_;
  std::shared_ptr<engine::Sprite> unselectedStage_;
  std::shared_ptr<engine::Sprite> selectedStage_;
  engine::Ref<engine::GameObject> claimButRoot_;
  framework::ComponentSlot<engine::ui::Button> selectButton_;
  std::shared_ptr<game::ISkinData> skinData_;
  std::vector<engine::Ref<ClaimButtonBase>> claimButtons_;
  std::vector<engine::Subscription> subscriptions_;
  engine::Subscription select_;
  bool selected_ = false;
};

// A row of cells.
class SkinRow : public engine::Component {
public:
  static constexpr const char* kTypeName = "SkinRow";

  void AddSkinPreview(SkinPreview& cell) { skinPreviews_.emplace_back(&cell); }
  engine::GameObject* Root() const { return root_.Get() ? root_.Get() : Owner(); }
  const std::vector<engine::Ref<SkinPreview>>& SkinPreviews() const { return skinPreviews_; }

  // Object path "root" (the parent of the cells; the row itself when absent).
  static void ReadFields(SkinRow& row, engine::ComponentFields& fields);

private:
  engine::Ref<engine::GameObject> root_;
  std::vector<engine::Ref<SkinPreview>> skinPreviews_;
};

// Items laid out as rows of cells, from pooled templates.
class SkinPanel : public engine::Component {
public:
  static constexpr const char* kTypeName = "SkinPanel";
  using PictureLookup = std::function<std::shared_ptr<engine::Sprite>(const std::string& previewName)>;

  // Rows of `itemPerRow` cells, the items in order. The item whose id is `selectedId` has
  // the selected look and no claim buttons; a free or unlocked item has none either; a
  // locked one gets a video button when it has a video price, then a coin button when it
  // has a coin price. `items` is consumed.
  void CreateSkinRows(const engine::TemplateRef& rowTemplate, const engine::TemplateRef& cellTemplate,
                      const engine::TemplateRef& adButtonTemplate, const engine::TemplateRef& coinButtonTemplate,
                      int itemPerRow, std::vector<std::shared_ptr<game::ISkinData>>& items,
                      const std::string& selectedId, const PictureLookup& picture);
  // The selected look moves to the cell.
  void SetSelectedPreview(SkinPreview& cell);

  const std::vector<engine::Ref<SkinRow>>& Rows() const { return rows_; }
  const std::vector<engine::Ref<SkinPreview>>& SkinPreviews() const { return skinPreviews_; }
  SkinPreview* SelectedPreview() const { return selectedPreview_.Get(); }
  engine::GameObject* RowRoot() const { return rowRoot_.Get(); }

  // Object path "rowRoot"; sprites "spriteCoin", "spriteFree".
  static void ReadFields(SkinPanel& panel, engine::ComponentFields& fields);

private:
  engine::Ref<engine::GameObject> rowRoot_;
  std::shared_ptr<engine::Sprite> spriteCoin_;
  std::shared_ptr<engine::Sprite> spriteFree_;
  std::vector<engine::Ref<SkinRow>> rows_;
  std::vector<engine::Ref<SkinPreview>> skinPreviews_;
  engine::Ref<SkinPreview> selectedPreview_;
};

} // namespace screens
