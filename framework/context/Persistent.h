#pragma once

#include "engine/core/Component.h"

namespace framework {

// Keeps its object across scene loads.
class Persistent : public engine::Component {
protected:
  void Awake() override;
};

} // namespace framework
