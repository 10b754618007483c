#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// A speech bubble: plays "Think", builds the bubble actor `dialogId` from the sheet row
// "Dialog", sizes it to the whole localized text of `localizeId` (placed over a named point
// when one is given), types the text a character at a time, waits `timeSleep` ms, then
// disposes the bubble and completes. The typing takes `typingMs` shared out evenly over the
// characters that are not the letter "s"; a text with none of those types a character a
// frame.
//
// A cancel at the level's end leaves a bubble under way alone; once the level is reset or
// left, the bubble stops and its actor is left to the world, which has let it go.
class ShowDialog : public AutoCancelCommand {
  KELVRA_COMMAND(ShowDialog)

public:
  static constexpr const char* kDialogRow = "Dialog";
  static constexpr const char* kSound = "Think";

  ShowDialog(level::WorldRef world, std::shared_ptr<const game::ActorData> dialogRow, std::string dialogId,
             std::string localizeId, std::string positionType, std::int32_t typingMs, std::int32_t timeSleep,
             float fontSize, std::string pointNameBox, float offsetTailX);
  void Cancel() noexcept override;

  // Milliseconds each character waits for this text.
  static std::int32_t CharacterDelay(std::int32_t typingMs, const std::string& text);
  // The text cut into its characters (UTF-8 sequences).
  static std::vector<std::string> Characters(const std::string& text);

  const std::string& DialogId() const { return dialogId_; }
  float FontSize() const { return fontSize_; }
  const std::string& PointNameBox() const { return pointNameBox_; }
  float OffsetTailX() const { return offsetTailX_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  // The sheet row "Dialog", read when the script builds the command.
  std::shared_ptr<const game::ActorData> dialogRow_;
  std::string dialogId_;
  float fontSize_;
  std::string pointNameBox_;
  float offsetTailX_;
  std::string positionType_;
  std::int32_t typingMs_;
  std::int32_t timeSleep_;
  std::string localizeId_;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::mechanics
