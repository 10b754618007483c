/*
 * Asks the owning machine, by the state's most derived type; without a machine it is inactive.
 */
#include "framework/state/State.h"

#include "framework/state/MachineInterface.h"

namespace framework {

bool State::IsActive() const {
  MachineInterface* owner = machine();
  return owner && owner->IsCurrentState(std::type_index(typeid(*this)));
}

} // namespace framework
