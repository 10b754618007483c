#pragma once

#include <string>
#include <string_view>

namespace framework {

// Culture-free case mapping for the scripts the game's languages use: ASCII, Latin-1,
// Latin Extended-A, the Vietnamese letters of Latin Extended-B (Ơ, Ư) and Latin Extended
// Additional (U+1E00-U+1EFF). Other code points, and bytes that are not valid UTF-8, pass
// through unchanged. One-to-one mappings only (ß stays ß).
class TextCase {
public:
  static char32_t ToUpper(char32_t c);
  static char32_t ToLower(char32_t c);
  // A letter that has a case form in the tables above.
  static bool IsCased(char32_t c);
  static bool IsLetter(char32_t c);
  // Combining diacritical marks (U+0300-U+036F), which decomposed Vietnamese text carries.
  static bool IsCombiningMark(char32_t c);

  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);
  // Lower-cases the text, then upper-cases the first letter of each word. A word is a run of
  // letters, digits, combining marks and apostrophes inside the run ("l'été" -> "L'été").
  static std::string ToTitleCase(std::string_view text);
};

} // namespace framework
