#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The key of a dialog within its dialog class. Values are stored in data, so they
// never change.
enum class DialogId {
  GenericOk = 0,
  GenericYesNo = 1,
  GenericAutoHide = 2,
  GenericSliderValue = 3,
  QuestComplete = 100,
  ReceiveLootPopup = 101,
  PatchNotes = 200,
  Rate = 300,
};

// "GenericYesNo"; the decimal value for a number that names no id.
std::string DialogIdName(DialogId id);
// By name (exact case) or by decimal value; nothing for anything else.
std::optional<DialogId> ParseDialogId(std::string_view text);
// Only the values listed above.
std::optional<DialogId> DialogIdFromValue(int value);

} // namespace framework
