/*
 * Builds the shop's grid of skins and tracks which cell is selected. CreateSkinRows spawns the
 * rows first, then one cell per item, and adds claim buttons to the locked ones. Presses on a cell
 * or its claim buttons reach the cell's own handlers, while SetSelectedPreview moves the
 * highlight. The item list passed in is used up: it is empty on return, whether or not the grid
 * could be built.
 */
#include "screens/shop/SkinPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/TransformExtension.h"
#include "screens/common/ViewParts.h"

namespace screens {

// ---- SkinPreview ----

void SkinPreview::SetSelected(bool selected) {
  // The flag is kept even when there is no stage image to repaint.
  selected_ = selected;
  if (engine::ui::Image* stage = stageImage_.Get()) stage->SetSprite(selected ? selectedStage_ : unselectedStage_);
}

void SkinPreview::SetPreviewImage(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::ui::Image* image = previewImage_.Get()) image->SetSprite(std::move(sprite));
}

void SkinPreview::AddClaimButton(ClaimButtonBase& button) {
  engine::GameObject* root = claimButRoot_.Get();
  // Without a claim root the button hangs directly under the cell.
  framework::TransformExtension::SetParentUI(*button.GetTransform(), root ? root->GetTransform() : GetTransform());
  // Needed before the button's Start has run, so that a click already reaches OnClick; Start's own
  // call then does nothing.
  button.Bind();
  subscriptions_.push_back(button.OnClick.Subscribe([this] { ClaimHandler(); }));
  claimButtons_.emplace_back(&button);
}

void SkinPreview::SetActiveClaimButton(bool active) { SetObjectActive(claimButRoot_.Get(), active); }

// Looks at the root's own active flag only, so the answer can be true while a parent is hidden. A
// cell with no claim buttons gives false even if its root is active.
bool SkinPreview::ClaimButtonsShown() const {
  engine::GameObject* root = claimButRoot_.Get();
  return root && root->ActiveSelf() && !claimButtons_.empty();
}

void SkinPreview::Bind() {
  // Keeps one press from selecting twice when Bind is called again on the same cell.
  if (select_.Active()) return;
  if (engine::ui::Button* button = selectButton_.Get())
    select_ = button->onClick.Subscribe([this] { SelectHandler(); });
}

void SkinPreview::ReadFields(SkinPreview& cell, engine::ComponentFields& fields) {
  cell.previewImage_.Read(fields, "previewImage");
  cell.stageImage_.Read(fields, "stageImage");
  fields.Read("claimButRoot", cell.claimButRoot_);
  cell.selectButton_.Read(fields, "selectButton");
  ReadSprite(fields, "unselectedStage", cell.unselectedStage_);
  ReadSprite(fields, "selectedStage", cell.selectedStage_);
}

// ---- SkinRow ----

void SkinRow::ReadFields(SkinRow& row, engine::ComponentFields& fields) { fields.Read("root", row.root_); }

// ---- SkinPanel ----

void SkinPanel::CreateSkinRows(const engine::TemplateRef& rowTemplate, const engine::TemplateRef& cellTemplate,
                               const engine::TemplateRef& adButtonTemplate,
                               const engine::TemplateRef& coinButtonTemplate, int itemPerRow,
                               std::vector<std::shared_ptr<game::ISkinData>>& items, const std::string& selectedId,
                               const PictureLookup& picture) {
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  // The button templates are not required here; without one, cells simply lack that kind of
  // button.
  if (!pool || !rowTemplate || !cellTemplate) {
    engine::Log::Error("Shop panel: no pool or no row and cell templates");
    items.clear();
    return;
  }
  if (items.empty()) return;
  // At least one per row, which also keeps the division and the remainder below from dividing by
  // zero.
  const std::size_t perRow = static_cast<std::size_t>(std::max(1, itemPerRow));
  engine::GameObject* rowRoot = rowRoot_.Get();
  engine::Transform* rowParent = rowRoot ? rowRoot->GetTransform() : GetTransform();
  // Rounds up: 7 items at 3 per row give (7 + 2) / 3 = 3 rows, the last holding one item.
  const std::size_t rowCount = (items.size() + perRow - 1) / perRow;
  std::vector<SkinRow*> made;
  for (std::size_t i = 0; i < rowCount; ++i) {
    SkinRow* row = pool->Spawn<SkinRow>(rowTemplate);
    // A row that fails to spawn is left out, so there may be fewer rows than counted.
    if (!row) continue;
    framework::TransformExtension::SetParentUI(*row->GetTransform(), rowParent);
    rows_.emplace_back(row);
    made.push_back(row);
  }
  // With no row at all there is nowhere to put a cell, and the index below would have no valid
  // value.
  if (made.empty()) {
    items.clear();
    return;
  }
  // Taken from the end of the reversed list, one at a time: the list's own order.
  std::reverse(items.begin(), items.end());
  std::size_t placed = 0;
  std::size_t current = 0;
  while (!items.empty()) {
    std::shared_ptr<game::ISkinData> item = std::move(items.back());
    items.pop_back();
    // Clamped for missing rows: if only 2 of 3 were made, items meant for index 2 go to index 1,
    // so the last row takes the surplus.
    SkinRow* row = made[std::min(current, made.size() - 1)];
    SkinPreview* cell = pool->Spawn<SkinPreview>(cellTemplate);
    if (cell && item) {
      framework::TransformExtension::SetParentUI(*cell->GetTransform(), row->Root()->GetTransform());
      // An empty lookup function gives a null sprite instead of being called.
      cell->SetPreviewImage(picture ? picture(item->PreviewImage()) : nullptr);
      cell->SetSkinData(item);
      cell->Bind();
      // The selected skin gets the highlight and no claim buttons, whatever its unlock state.
      if (item->Id() == selectedId) {
        selectedPreview_ = cell;
        cell->SetSelected(true);
      } else {
        cell->SetSelected(false);
        // Claim buttons are for skins neither free nor unlocked. The two checks inside are
        // independent, so a skin that allows both ways gets a video button and then a coin button.
        if (!item->Free() && !item->IsUnlocked()) {
          if (item->UnlockAds() && adButtonTemplate) {
            if (auto* video = pool->Spawn<AdButton>(adButtonTemplate)) {
              video->SetSprite(spriteFree_);
              cell->AddClaimButton(*video);
            }
          }
          if (item->UnlockCoin() && coinButtonTemplate) {
            if (auto* coin = pool->Spawn<CoinButton>(coinButtonTemplate)) {
              coin->SetSprite(spriteCoin_);
              coin->SetCoinAmount(item->RequireCoin());
              cell->AddClaimButton(*coin);
            }
          }
        }
      }
      skinPreviews_.emplace_back(cell);
      row->AddSkinPreview(*cell);
    }
    // Counted even when no cell was made, so a failed spawn leaves a gap and later items keep
    // their rows.
    ++placed;
    // At 3 per row the third item moves on to row 1. If the list ends exactly there, the index
    // stays put.
    if (placed % perRow == 0 && !items.empty()) ++current;
  }
}

void SkinPanel::SetSelectedPreview(SkinPreview& cell) {
  // Selecting the current cell again changes nothing; without this it would be switched off and
  // on.
  if (selectedPreview_.Get() == &cell) return;
  // There may be no previous cell, for example when no item matched the selected id.
  if (SkinPreview* previous = selectedPreview_.Get()) previous->SetSelected(false);
  selectedPreview_ = &cell;
  cell.SetSelected(true);
}

void SkinPanel::ReadFields(SkinPanel& panel, engine::ComponentFields& fields) {
  fields.Read("rowRoot", panel.rowRoot_);
  // These two sprites become the faces of the claim buttons, so they must be read before the rows
  // are created.
  ReadSprite(fields, "spriteCoin", panel.spriteCoin_);
  ReadSprite(fields, "spriteFree", panel.spriteFree_);
}

} // namespace screens
