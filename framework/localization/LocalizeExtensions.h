#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/CompositeFormat.h"

namespace framework {

// The usual way for game code to fetch a text: through the registered ILocalizationService,
// or the do-nothing one (empty texts) before it is registered.
class LocalizeExtensions {
public:
  static std::string Localize(std::string_view id);
  static std::string Localize(std::string_view id, const std::vector<FormatArg>& parameters);
};

} // namespace framework
