/*
 * Shows one speech bubble from start to end as a coroutine: it builds the actor, measures the
 * whole text in the view, types the characters one by one, waits, and disposes the actor. The box
 * gets its final size before the first character appears, so it does not grow while typing.
 * Between waits the world may have changed, so the code asks again whether it still holds the
 * actor before touching it.
 */
#include "level/mechanics/dialog/ShowDialog.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/services/IAudioService.h"
#include "level/mechanics/dialog/ShowDialogView.h"

namespace level::mechanics {
namespace {

// The world still holds this very actor: it has not been reset or left since.
bool StillHeld(const level::WorldRef& world, const std::shared_ptr<level::IActor>& actor) {
  // A world that is already gone counts as not holding the actor.
  auto live = world.Lock();
  if (!live) return false;
  const auto actors = live->Actors();
  // Compares the pointers and not the ids, so a new actor built under the same id does not pass
  // for this one.
  return std::find(actors.begin(), actors.end(), actor) != actors.end();
}

} // namespace

ShowDialog::ShowDialog(level::WorldRef world, std::shared_ptr<const game::ActorData> dialogRow, std::string dialogId,
                       std::string localizeId, std::string positionType, std::int32_t typingMs, std::int32_t timeSleep,
                       float fontSize, std::string pointNameBox, float offsetTailX)
    : world_(std::move(world)), dialogRow_(std::move(dialogRow)), dialogId_(std::move(dialogId)), fontSize_(fontSize),
      pointNameBox_(std::move(pointNameBox)), offsetTailX_(offsetTailX), positionType_(std::move(positionType)),
      typingMs_(typingMs), timeSleep_(timeSleep), localizeId_(std::move(localizeId)) {}

// The first byte of a sequence tells its length: "aé" is the bytes 61 C3 A9 and gives "a" and "é".
// A sequence cut off at the end of the text is shortened to the bytes left, so substr and the
// index stay within the text.
std::vector<std::string> ShowDialog::Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    length = std::min(length, text.size() - i);
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

std::int32_t ShowDialog::CharacterDelay(std::int32_t typingMs, const std::string& text) {
  std::int32_t counted = 0;
  for (const std::string& character : Characters(text)) {
    if (character != "s") ++counted;
  }
  // Nothing to share the time out over: a character a frame.
  return counted == 0 ? 0 : typingMs / counted;
}

engine::Task<void> ShowDialog::OnExecute() {
  if (auto audio = framework::ServiceLocator::GetService<framework::IAudioService>()) audio->PlaySound(kSound, 1.0f);
  if (!dialogRow_) throw std::runtime_error("ShowDialog: the sheet has no row Dialog");
  std::shared_ptr<level::IActor> actor = world_->BuildActor(dialogId_, dialogRow_);
  engine::GameObject* object = actor ? actor->SceneObject() : nullptr;
  if (object == nullptr) throw std::runtime_error("ShowDialog: the bubble " + dialogId_ + " was not built");
  std::string text = localizeId_;
  // Without a localization service the id itself is shown as the text.
  if (auto localization = framework::ServiceLocator::GetService<framework::ILocalizationService>()) {
    text = localization->GetLocalizedString(localizeId_);
  }
  engine::Ref<ShowDialogView> view(object->GetComponentInChildren<ShowDialogView>(true));
  if (!view) throw std::runtime_error("ShowDialog: the bubble " + dialogId_ + " has no view");
  if (!pointNameBox_.empty()) view->SetBoxPosition(world_->FindPoint(pointNameBox_).Position());

  view->SetTextFixedSize("");
  view->SaveWidthBoxFirst();
  // The style must be set before the text is measured, because font size and margins change the
  // size the fitter finds. The visible text takes its size from the measured one, so the copy
  // comes after.
  view->SetStyleTextFixed(fontSize_, fontSize_);
  view->SetTextFixedSize(text);
  view->CopySizeFixedTextForContent();
  view->SetTail(positionType_);
  view->SetOffsetTailX(offsetTailX_);

  const std::int32_t delay = CharacterDelay(typingMs_, text);
  view->SetStyleTextContent(fontSize_, fontSize_);
  view->SetTextContent("");
  // No token: a cancel at the level's end lets the bubble finish. A reset or a scene change
  // ends these waits with the level's scope, and each step checks the bubble is still ours.
  for (const std::string& character : Characters(text)) {
    // Checked before every character, since the wait before it may have outlasted the bubble.
    // Throwing ends the command as cancelled and leaves the actor alone.
    if (!view || !StillHeld(world_, actor)) throw engine::OperationCanceledException();
    view->PushCharToContent(character);
    co_await engine::Delay(delay);
  }
  // A negative timeSleep is treated as no extra wait.
  co_await engine::Delay(std::max(0, timeSleep_));
  if (!StillHeld(world_, actor)) throw engine::OperationCanceledException();
  actor->Dispose();
}

void ShowDialog::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

} // namespace level::mechanics
