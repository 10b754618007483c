/*
 * Serves texts by id from per-language tables and tells listeners when the language is set. The
 * constructor copies the sheet rows into the tables, and later lookups only read them. Lookups in
 * the current language fall back to English when that language has no table; a missing id or an
 * empty text yields a readable message instead. Listeners are tracked by a serial and a weak
 * token, so one may unregister or die during a notification.
 */
#include "framework/localization/LocalizationService.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "framework/data/RSDAsset.h"
#include "framework/localization/LocalizationData.h"

namespace framework {
namespace {

// Compares ownership rather than pointers, so it still works when a token has expired.
bool SameToken(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// The language columns: the record's text properties other than "Id", last declared first.
std::vector<Language> LanguageColumns() {
  std::vector<Language> columns;
  const RSDRecordInfo info = LocalizationData::RecordType().Build();
  // The reverse walk fixes the table order: Portuguese, Spanish, French, Vietnamese, English.
  for (auto it = info.members.rbegin(); it != info.members.rend(); ++it) {
    if (it->name == "Id") continue;
    if (auto language = LanguageFromName(it->name)) columns.push_back(*language);
  }
  return columns;
}

} // namespace

LocalizationService::LocalizationService(const RSDAsset& asset) {
  const auto sheets = asset.GetAllSheets<LocalizationData>();
  // The same rows are walked once per column, so warnings are limited to the first pass; otherwise
  // five columns would log each one five times.
  bool firstColumn = true;
  for (Language language : LanguageColumns()) {
    auto table =
        std::find_if(_lookup.begin(), _lookup.end(), [language](const auto& t) { return t.first == language; });
    if (table == _lookup.end()) {
      _lookup.emplace_back(language, TextTable{});
      table = std::prev(_lookup.end());
    }
    for (const auto& sheet : sheets) {
      for (const auto& row : sheet) {
        if (row->Id().empty()) {
          if (firstColumn) engine::Log::Warning("[LocalizationService] a localization row without an id is skipped");
          continue;
        }
        // An empty text is stored too and takes the id, so a later sheet can't fill it in. Lookups
        // can then tell an empty text from an unknown id.
        const bool added = table->second.try_emplace(row->Id(), row->Text(language)).second;
        if (!added && firstColumn) {
          engine::Log::Warning("[LocalizationService] text id '" + row->Id() +
                               "' is in more than one localization sheet; the first text is kept");
        }
      }
    }
    firstColumn = false;
  }
}

// Stored before the callback, so a listener may unregister from inside it. Registering twice makes
// two entries, each notified.
void LocalizationService::Register(ILocalizable& listener) {
  _listeners.push_back({nextSerial_++, &listener, listener.AliveToken()});
  listener.OnLocalizing(_currentLanguage);
}

// Removes only the first matching entry.
void LocalizationService::Unregister(ILocalizable& listener) {
  const auto token = listener.AliveToken();
  auto it = std::find_if(_listeners.begin(), _listeners.end(),
                         [&token](const Listener& entry) { return SameToken(entry.alive, token); });
  if (it != _listeners.end()) _listeners.erase(it);
}

// Notifies even when the language is unchanged, which ApplyCurrentLanguage relies on.
void LocalizationService::SetLanguage(Language language) {
  _currentLanguage = language;
  std::erase_if(_listeners, [](const Listener& entry) { return entry.alive.expired(); });
  // A listener may come or go from inside OnLocalizing: walk a snapshot and call only those
  // still registered and alive when their turn comes.
  const std::vector<Listener> snapshot = _listeners;
  for (const Listener& entry : snapshot) {
    // Compared by serial, not by listener: one that left and registered again during the walk has
    // a new serial and was already told by Register.
    const bool stillRegistered = std::any_of(_listeners.begin(), _listeners.end(),
                                             [&entry](const Listener& l) { return l.serial == entry.serial; });
    if (!stillRegistered) continue;
    auto alive = entry.alive.lock();
    if (!alive) continue;
    entry.listener->OnLocalizing(language);
  }
}

// The pointer stays valid because _lookup doesn't change after construction.
const LocalizationService::TextTable* LocalizationService::Table(Language language) const {
  for (const auto& [tableLanguage, table] : _lookup) {
    if (tableLanguage == language) return &table;
  }
  return nullptr;
}

void LocalizationService::LogUnsupported(Language language) {
  engine::Log::Error("Localization sheet does not contain language " + LanguageName(language));
}

// For id "shop" in English, an unknown id gives "Missing shop English" and an empty text gives
// "Missing Text shop English".
std::string LocalizationService::Plain(const TextTable& table, std::string_view id, const std::string& languageName) {
  auto it = table.find(std::string(id));
  if (it == table.end()) return "Missing " + std::string(id) + " " + languageName;
  if (it->second.empty()) return "Missing Text " + std::string(id) + " " + languageName;
  return it->second;
}

// The messages are worded differently from Plain's: "Id Missing shop English" and "shop Missing
// English".
std::string LocalizationService::Formatted(const TextTable& table, std::string_view id,
                                           const std::vector<FormatArg>& parameters, const std::string& languageName) {
  auto it = table.find(std::string(id));
  if (it == table.end()) return "Id Missing " + std::string(id) + " " + languageName;
  if (it->second.empty()) return std::string(id) + " Missing " + languageName;
  // Sheet text is data: a bad format item is logged and the text shown as it is.
  return CompositeFormat::Format(it->second, parameters);
}

std::string LocalizationService::GetLocalizedString(std::string_view id) const {
  // The current language's name is kept even for the English fallback, so with Thai an unknown id
  // reads "Missing shop Thai".
  const std::string name = LanguageName(_currentLanguage);
  if (const TextTable* table = Table(_currentLanguage)) return Plain(*table, id, name);
  LogUnsupported(_currentLanguage);
  if (const TextTable* english = Table(Language::English)) return Plain(*english, id, name);
  LogUnsupported(_currentLanguage);
  return "No Support " + name;
}

std::string LocalizationService::GetLocalizedString(std::string_view id,
                                                    const std::vector<FormatArg>& parameters) const {
  if (const TextTable* table = Table(_currentLanguage)) {
    return Formatted(*table, id, parameters, LanguageName(_currentLanguage));
  }
  LogUnsupported(_currentLanguage);
  // Here the fallback's messages name English instead, as the call below takes its name from the
  // language passed.
  return GetLocalizedString(id, Language::English, parameters);
}

// No fallback: a language without a table is logged and gives "Not Support" with its name.
std::string LocalizationService::GetLocalizedString(std::string_view id, Language language,
                                                    const std::vector<FormatArg>& parameters) const {
  const std::string name = LanguageName(language);
  if (const TextTable* table = Table(language)) return Formatted(*table, id, parameters, name);
  LogUnsupported(language);
  return "Not Support " + name;
}

std::vector<Language> LocalizationService::GetSystemLanguages() const {
  std::vector<Language> languages;
  languages.reserve(_lookup.size());
  for (const auto& [language, table] : _lookup)
    languages.push_back(language);
  return languages;
}

} // namespace framework
