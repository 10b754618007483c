#pragma once

#include "framework/transitions/BaseSceneTransition.h"

namespace framework {

// A transition that shows nothing: done the moment it starts, and back in the pool at once.
class NullSceneTransition final : public BaseSceneTransition {
public:
  void StartTransition() override;

protected:
  void EndTransition() override;
};

} // namespace framework
