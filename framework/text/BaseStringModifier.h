#pragma once

#include <string>

#include "engine/core/Component.h"

namespace framework {

// One step of a StringProcessor: text in, text out.
class BaseStringModifier : public engine::Component {
public:
  virtual std::string Processing(const std::string& text) const = 0;

protected:
  BaseStringModifier() = default;
};

} // namespace framework
