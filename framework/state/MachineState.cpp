/*
 * Reports a machine state as active while its owner's current state has its exact type.
 */
#include "framework/state/MachineState.h"

namespace framework {

bool MachineState::IsActive() const {
  MachineInterface* owner = machine();
  return owner && owner->IsCurrentState(std::type_index(typeid(*this)));
}

} // namespace framework
