/*
 * Folds the text through the modifier chain: each live modifier gets what the one before returned,
 * so order matters.
 */
#include "framework/text/StringProcessor.h"

namespace framework {

std::string StringProcessor::Process(const std::string& text) const {
  std::string result = text;
  for (const engine::Ref<BaseStringModifier>& modifier : _modifiers) {
    if (const BaseStringModifier* live = modifier.Get()) result = live->Processing(result);
  }
  return result;
}

} // namespace framework
