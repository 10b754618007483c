/*
 * Forwards text lookups to whichever localization service is registered at the time of the call.
 */
#include "framework/localization/LocalizeExtensions.h"

#include "framework/ServiceLocator.h"
#include "framework/localization/ILocalizationService.h"

namespace framework {
namespace {

// Looked up afresh on each call, so a service registered later takes over; the returned shared_ptr
// keeps it alive during the lookup.
std::shared_ptr<ILocalizationService> Service() {
  if (auto service = ServiceLocator::GetService<ILocalizationService>()) return service;
  return NullLocalizationService::Shared();
}

} // namespace

std::string LocalizeExtensions::Localize(std::string_view id) { return Service()->GetLocalizedString(id); }

std::string LocalizeExtensions::Localize(std::string_view id, const std::vector<FormatArg>& parameters) {
  return Service()->GetLocalizedString(id, parameters);
}

} // namespace framework
