/*
 * Converts dialog ids to text and back by scanning one table of pairs, so an enumerator without a
 * row there prints as its number and is refused on the way back in.
 */
#include "framework/dialogs/DialogId.h"

#include <charconv>
#include <utility>

namespace framework {
namespace {

constexpr std::pair<DialogId, std::string_view> kNames[] = {
    {DialogId::GenericOk, "GenericOk"},
    {DialogId::GenericYesNo, "GenericYesNo"},
    {DialogId::GenericAutoHide, "GenericAutoHide"},
    {DialogId::GenericSliderValue, "GenericSliderValue"},
    {DialogId::QuestComplete, "QuestComplete"},
    {DialogId::ReceiveLootPopup, "ReceiveLootPopup"},
    {DialogId::PatchNotes, "PatchNotes"},
    {DialogId::Rate, "Rate"},
};

} // namespace

std::string DialogIdName(DialogId id) {
  for (const auto& [value, name] : kNames) {
    if (value == id) return std::string(name);
  }
  return std::to_string(static_cast<int>(id));
}

std::optional<DialogId> DialogIdFromValue(int value) {
  for (const auto& entry : kNames) {
    if (static_cast<int>(entry.first) == value) return entry.first;
  }
  return std::nullopt;
}

// Names are tried first, then the whole text as a decimal int. "101" gives ReceiveLootPopup;
// "101x" leaves a character unread and "5" is no listed value, so both give nothing.
std::optional<DialogId> ParseDialogId(std::string_view text) {
  for (const auto& [value, name] : kNames) {
    if (name == text) return value;
  }
  int number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return DialogIdFromValue(number);
}

} // namespace framework
