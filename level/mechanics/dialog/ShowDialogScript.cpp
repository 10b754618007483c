/*
 * Makes ShowDialog commands and exposes both the class and its factory method to scripts.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/dialog/ShowDialog.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::ShowDialog>
CommandFactory::ShowDialog(const std::string& dialogId, const std::string& localizeId, const std::string& positionType,
                           std::int32_t typingMs, std::int32_t timeSleep, float fontSize,
                           const std::string& pointNameBox, float offsetTailX) const {
  // The sheet row is fetched when the command is made, not when it runs; OnExecute is where a null
  // row raises an error.
  return commands::MakeCommand<mechanics::ShowDialog>(
      world_, context_.ActorRepo().Get(mechanics::ShowDialog::kDialogRow), dialogId, localizeId, positionType, typingMs,
      timeSleep, fontSize, pointNameBox, offsetTailX);
}

} // namespace level

namespace level::mechanics {

void BindShowDialog(FactoryClass& factory) {
  engine::script::Class<ShowDialog>("ShowDialog").Base<AutoCancelCommand>();
  // The three defaults stand for fontSize, pointNameBox and offsetTailX, so they must follow the
  // order of the last parameters.
  factory.Method("ShowDialog", &CommandFactory::ShowDialog, engine::script::Defaults(60.0f, std::string(), 0.0f));
}

} // namespace level::mechanics
