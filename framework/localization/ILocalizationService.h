#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizable.h"
#include "framework/localization/Language.h"
#include "framework/utils/CompositeFormat.h"

namespace framework {

// Texts by id in the current language, and the language change with its listeners. Every
// answer for a missing text contains "Missing", which callers test for.
class ILocalizationService : public IService {
public:
  virtual Language CurrentLanguage() const = 0;
  // Appends the listener and calls its OnLocalizing with the current language at once.
  virtual void Register(ILocalizable& listener) = 0;
  // Removes the first registration of the listener.
  virtual void Unregister(ILocalizable& listener) = 0;
  // Makes the language current, whether or not the sheet has it, and tells every listener in
  // registration order.
  virtual void SetLanguage(Language language) = 0;
  virtual bool SupportLanguage(Language language) const = 0;
  // Tells every listener the current language again.
  virtual void ApplyCurrentLanguage() = 0;
  virtual std::string GetLocalizedString(std::string_view id) const = 0;
  // The text used as a composite format ("{0}") with the parameters.
  virtual std::string GetLocalizedString(std::string_view id, const std::vector<FormatArg>& parameters) const = 0;
  virtual void ClearListeners() = 0;
  // The languages the sheet has, in the order their tables were made.
  virtual std::vector<Language> GetSystemLanguages() const = 0;
};

// Does nothing: English, no listeners, empty texts, no languages.
class NullLocalizationService final : public ILocalizationService {
public:
  static const std::shared_ptr<NullLocalizationService>& Shared();

  Language CurrentLanguage() const override { return Language::English; }
  void Register(ILocalizable&) override {}
  void Unregister(ILocalizable&) override {}
  void SetLanguage(Language) override {}
  bool SupportLanguage(Language) const override { return false; }
  void ApplyCurrentLanguage() override {}
  std::string GetLocalizedString(std::string_view) const override { return {}; }
  std::string GetLocalizedString(std::string_view, const std::vector<FormatArg>&) const override { return {}; }
  void ClearListeners() override {}
  std::vector<Language> GetSystemLanguages() const override { return {}; }
};

} // namespace framework
