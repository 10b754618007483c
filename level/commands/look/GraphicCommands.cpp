/*
 * Applies one-step changes to an actor's look: alpha, sorting, masking, colour and sprite draw
 * mode. Each OnExecute resolves its actor through RequireActor, which throws instead of returning
 * null, so the calls chained on it need no check. The static parsers turn text into the values
 * that the constructors take.
 */
#include "level/commands/look/GraphicCommands.h"

#include <stdexcept>

#include "engine/core/ColorUtility.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "level/commands/look/LookSupport.h"

namespace level::commands {

engine::Task<void> SetAlpha::OnExecute() {
  RequireActor(world_, actorId_)->Graphic().SetAlpha(alpha_);
  co_return;
}

engine::Task<void> SetSortingLayer::OnExecute() {
  RequireActor(world_, actorId_)->Graphic().SetSortingLayer(layerName_);
  co_return;
}

engine::Task<void> SetSortingOrder::OnExecute() {
  RequireActor(world_, actorId_)->Graphic().SetSortingOrder(order_);
  co_return;
}

level::MaskMode SetMaskMode::ParseMode(const std::string& text) {
  // The comparison is case-sensitive: "Inside" with a capital falls through to None.
  if (text == "inside") return level::MaskMode::Inside;
  if (text == "outside") return level::MaskMode::Outside;
  return level::MaskMode::None;
}

engine::Task<void> SetMaskMode::OnExecute() {
  RequireActor(world_, actorId_)->Graphic().SetMaskMode(maskMode_);
  co_return;
}

engine::Task<void> AllowMask::OnExecute() {
  RequireActor(world_, actorId_)->Graphic().AllowMask(allow_);
  co_return;
}

engine::Color SetColorImage::ParseColor(const std::string& text) {
  if (auto color = engine::ColorUtility::TryParseHtmlString(text)) return *color;
  engine::Log::Warning("SetColorImage: cannot read the colour \"" + text + "\"; transparent black is used");
  return engine::Color::Clear();
}

engine::Task<void> SetColorImage::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, id_);
  // The two lookups are independent: an actor with both components gets both coloured, and one
  // with neither finishes without an error, unlike in SetDrawMode.
  if (auto* image = look::FirstInActor<engine::ui::Image>(*actor)) image->SetColor(color_);
  if (auto* sprite = look::FirstInActor<engine::SpriteRenderer>(*actor)) sprite->SetColor(color_);
  co_return;
}

engine::Task<void> SetDrawMode::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  auto mode = engine::SpriteRenderer::DrawMode::Simple;
  if (mode_ == "Sliced")
    mode = engine::SpriteRenderer::DrawMode::Sliced;
  else if (mode_ == "Tiled")
    mode = engine::SpriteRenderer::DrawMode::Tiled;
  auto* sprite = look::FirstInActor<engine::SpriteRenderer>(*actor);
  // Thrown before either setter runs, so a failed run leaves the drawing as it was.
  if (sprite == nullptr) throw std::invalid_argument("SetDrawMode: actor " + actorId_ + " has no sprite renderer");
  sprite->SetDrawMode(mode);
  sprite->SetSize(size_);
  co_return;
}

} // namespace level::commands
