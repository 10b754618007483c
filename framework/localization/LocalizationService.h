#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/localization/ILocalizationService.h"

namespace framework {

class RSDAsset;

// Texts from the localization sheet asset: one table per language column, filled from every
// sheet of the asset. The current language starts as English; the player's saved choice is
// applied by the screens that own it. Main thread only.
class LocalizationService : public ILocalizationService {
public:
  // Reads the asset's rows once; the tables never change afterwards. An id met again in a
  // later sheet keeps its first text, and the repeat is logged.
  explicit LocalizationService(const RSDAsset& asset);

  Language CurrentLanguage() const override { return _currentLanguage; }
  void Register(ILocalizable& listener) override;
  void Unregister(ILocalizable& listener) override;
  void SetLanguage(Language language) override;
  bool SupportLanguage(Language language) const override { return Table(language) != nullptr; }
  void ApplyCurrentLanguage() override { SetLanguage(_currentLanguage); }
  std::string GetLocalizedString(std::string_view id) const override;
  std::string GetLocalizedString(std::string_view id, const std::vector<FormatArg>& parameters) const override;
  // Formatted in the given language instead of the current one.
  std::string GetLocalizedString(std::string_view id, Language language,
                                 const std::vector<FormatArg>& parameters) const;
  void ClearListeners() override { _listeners.clear(); }
  std::vector<Language> GetSystemLanguages() const override;

  std::size_t ListenerCount() const { return _listeners.size(); }

private:
  using TextTable = std::unordered_map<std::string, std::string>;
  struct Listener {
    std::uint64_t serial;
    ILocalizable* listener;
    std::weak_ptr<const void> alive;
  };

  const TextTable* Table(Language language) const;
  static std::string Plain(const TextTable& table, std::string_view id, const std::string& languageName);
  static std::string Formatted(const TextTable& table, std::string_view id, const std::vector<FormatArg>& parameters,
                               const std::string& languageName);
  static void LogUnsupported(Language language);

  Language _currentLanguage = Language::English;
  std::vector<Listener> _listeners;
  std::uint64_t nextSerial_ = 1;
  // In the order the tables were made, which GetSystemLanguages reports.
  std::vector<std::pair<Language, TextTable>> _lookup;
};

} // namespace framework
