/*
 * Two commands that put a mechanic's hint on screen and then style it. The first builds the hint
 * actor from a fixed sheet row and fills in its text; the second finds the actor under a fixed id
 * and passes colours, sizes and position to its ShowMechanicHintView. The second therefore needs a
 * hint already built under kMechanicHintId. Both run straight through without waiting, and undoing
 * either does nothing.
 */
#include "level/mechanics/hint/ShowMechanicHint.h"

#include <stdexcept>
#include <utility>

#include "engine/core/ColorUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizeExtensions.h"
#include "game/data/SheetRecords.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/mechanics/hint/ShowMechanicHintView.h"

namespace level::mechanics {

namespace {

// An unreadable colour text is named and gives opaque white, so the hint stays legible.
engine::Color HtmlColor(const std::string& text) {
  if (auto color = engine::ColorUtility::TryParseHtmlString(text)) return *color;
  engine::Log::Warning("EditMechanicHint: \"" + text + "\" is no colour; white is used");
  return engine::Color::White();
}

} // namespace

ShowMechanicHint::ShowMechanicHint(level::WorldRef world, const game::SheetRepository<game::ActorData>* actorRepo,
                                   std::string actorId, std::string hintType, std::string luaFile)
    : world_(std::move(world)), actorRepo_(actorRepo), actorId_(std::move(actorId)), hintType_(std::move(hintType)),
      luaFile_(std::move(luaFile)) {}

engine::Task<void> ShowMechanicHint::OnExecute() {
  // The row is always kHintRow, while the actor is registered under the id given to the command,
  // so one row can serve hints with different ids. A missing repository is treated like a missing
  // row: both throw before anything is built.
  std::shared_ptr<const game::ActorData> row = actorRepo_ ? actorRepo_->Get(kHintRow) : nullptr; // logs a missing row
  if (!row) throw std::invalid_argument(std::string("No actor row ") + kHintRow + " for the mechanic hint");
  std::shared_ptr<level::IActor> actor = world_->BuildActor(actorId_, row);
  engine::Transform& transform = RequireTransform(*actor);
  transform.SetParent(world_->Root(), true);
  // A hint type of "Tap" looks up the key "Hint_Tap". A template without a text component is
  // accepted and simply shows no text.
  if (auto* text = transform.Owner()->GetComponentInChildren<engine::ui::Text>(true)) {
    text->SetText(framework::LocalizeExtensions::Localize("Hint_" + hintType_));
  }
  co_return;
}

EditMechanicHint::EditMechanicHint(level::WorldRef world, float fontSize, float scale, std::string pointName,
                                   std::string colorTextHex, std::string colorBackgroundHex, float alphaBackground)
    : world_(std::move(world)), fontSize_(fontSize), scale_(scale), pointName_(std::move(pointName)),
      colorTextHex_(std::move(colorTextHex)), colorBackgroundHex_(std::move(colorBackgroundHex)),
      alphaBackground_(alphaBackground) {}

// Throws when the hint has no view, before any style is changed.
engine::Task<void> EditMechanicHint::OnExecute() {
  std::shared_ptr<level::IActor> hint = RequireActor(world_, kMechanicHintId);
  engine::GameObject* object = RequireTransform(*hint).Owner();
  auto* view = object->GetComponentInChildren<ShowMechanicHintView>(true);
  if (view == nullptr) throw std::runtime_error("The mechanic hint has no ShowMechanicHintView");
  const engine::Color text = HtmlColor(colorTextHex_);
  engine::Color background = HtmlColor(colorBackgroundHex_);
  // Replaces whatever alpha the colour text carried: "#FF000080" with alphaBackground_ 0.3 gives
  // red at alpha 0.3. The text colour keeps the alpha it was parsed with.
  background.a = alphaBackground_;
  view->SetFontSize(fontSize_);
  view->SetColorText(text);
  view->SetColorBackground(background);
  view->SetScale(scale_);
  // An empty name leaves the hint where it is, so it can be restyled without being moved.
  if (!pointName_.empty()) view->SetPosition(RequirePoint(*world_, pointName_));
  co_return;
}

} // namespace level::mechanics
