/*
 * Recases text through TextCase: the whole text for upper and title case, while the
 * first-character form lowers everything and then raises the leading UTF-8 character alone.
 */
#include "framework/text/StringModifiers.h"

#include <cstddef>

#include "framework/utils/TextCase.h"

namespace framework {
namespace {
// Bytes of the UTF-8 sequence that starts the text; a stray byte counts as one.
std::size_t FirstCharLength(const std::string& text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0)
    length = 2;
  else if ((lead & 0xF0) == 0xE0)
    length = 3;
  else if ((lead & 0xF8) == 0xF0)
    length = 4;
  // A sequence cut off by the end of the text counts as one byte, so the length stays within the
  // text: a lone 0xC3 gives 1, not 2.
  return length <= text.size() ? length : 1;
}
} // namespace

std::string UpperCaseModifier::Processing(const std::string& text) const { return TextCase::ToUpper(text); }

std::string TitleCaseModifier::Processing(const std::string& text) const { return TextCase::ToTitleCase(text); }

std::string FirstCharUpperModifier::Processing(const std::string& text) const {
  std::string lower = TextCase::ToLower(text);
  const std::size_t first = FirstCharLength(lower);
  if (first == 0) return lower;
  return TextCase::ToUpper(std::string_view(lower).substr(0, first)) + lower.substr(first);
}

} // namespace framework
