#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/text/BaseStringModifier.h"

namespace framework {

// A chain of modifiers applied in order, each to the previous result.
class StringProcessor : public engine::Component {
public:
  using Modifiers = std::vector<engine::Ref<BaseStringModifier>>;

  const Modifiers& GetModifiers() const { return _modifiers; }
  void SetModifiers(Modifiers modifiers) { _modifiers = std::move(modifiers); }

  // Empty or destroyed entries are skipped.
  std::string Process(const std::string& text) const;

private:
  Modifiers _modifiers;
};

} // namespace framework
