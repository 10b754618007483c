/*
 * Converts between Language values and their names through one table, whose index is the enum's
 * numeric value. Both directions read that table, so they agree for every value inside it.
 */
#include "framework/localization/Language.h"

#include <array>

#include "framework/utils/InvariantNumber.h"

namespace framework {
namespace {

// Order is the contract: each position must equal its enumerator's value, so 10 gives "English".
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

} // namespace

std::string LanguageName(Language language) {
  const int value = static_cast<int>(language);
  if (value >= 0 && value < static_cast<int>(kNames.size()))
    return std::string(kNames[static_cast<std::size_t>(value)]);
  // A value past the table becomes its number, such as 43 to "43", which LanguageFromName won't
  // accept back.
  return InvariantNumber::ToText(value);
}

std::optional<Language> LanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact, including case.
    if (kNames[i] == name) return static_cast<Language>(i);
  }
  return std::nullopt;
}

} // namespace framework
