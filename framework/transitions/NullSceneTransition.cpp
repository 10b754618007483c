#include "framework/transitions/NullSceneTransition.h"

#include "framework/transitions/PoolAccess.h"

namespace framework {

void NullSceneTransition::StartTransition() {
  // Off first, so a pooled instance that ended before ends again.
  SetDone(false);
  SetDone(true);
}

void NullSceneTransition::EndTransition() {
  BaseSceneTransition::EndTransition();
  ReturnToPool(Owner());
}

} // namespace framework
