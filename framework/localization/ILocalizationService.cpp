/*
 * Supplies one shared localization service that does nothing, built on the first call to Shared
 * and reused by later calls.
 */
#include "framework/localization/ILocalizationService.h"

namespace framework {

const std::shared_ptr<NullLocalizationService>& NullLocalizationService::Shared() {
  static const std::shared_ptr<NullLocalizationService> instance = std::make_shared<NullLocalizationService>();
  return instance;
}

} // namespace framework
