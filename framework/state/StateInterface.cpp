/*
 * Keeps a state's link back to its machine and raises the error when that machine is asked for as
 * a type it is not. The link pairs a plain pointer with an engine handle, which lets a read notice
 * that the component was destroyed. CastMachine calls the throwing function only after its own
 * cast has failed.
 */
#include "framework/state/StateInterface.h"

#include "framework/state/MachineBehaviour.h"
#include "framework/state/MachineInterface.h"
#include "framework/state/MachineState.h"
#include "framework/state/TypeNames.h"

namespace framework {

InvalidCastException::InvalidCastException(std::type_index from, std::type_index to)
    : std::runtime_error("Unable to cast object of type '" + FullTypeName(from) + "' to type '" + FullTypeName(to) +
                         "'.") {}

void MachineLink::Set(MachineInterface* machine) {
  machine_ = machine;
  // Null, or a machine that is no engine object, leaves the link untracked, and Get then returns
  // the pointer as it was set.
  auto* object = dynamic_cast<engine::Object*>(machine);
  tracked_ = object != nullptr;
  life_ = engine::Ref<engine::Object>(object);
}

MachineInterface* MachineLink::Get() const {
  if (tracked_ && !life_) return nullptr;
  return machine_;
}

namespace detail {

void ThrowMachineCastError(MachineInterface& machine, std::type_index requested, RequestedMachineKind kind,
                           bool describe) {
  const InvalidCastException cast(std::type_index(typeid(machine)), requested);
  if (!describe) throw cast;
  // Each hint is given only when it is true of this machine.
  const bool isMachineState = dynamic_cast<MachineState*>(&machine) != nullptr;
  // A MachineState is a MachineBehaviour too, so it takes both casts to recognise a plain
  // behaviour.
  const bool isMachineBehaviour = dynamic_cast<MachineBehaviour*>(&machine) != nullptr;
  std::string hint = ".GetMachine() cannot return the type you requested!\n";
  if (kind == RequestedMachineKind::MachineState && isMachineBehaviour && !isMachineState) {
    hint = ".GetMachine() cannot return the type you requested!\tYour machine is derived from MachineBehaviour not "
           "MachineState!";
  } else if (kind == RequestedMachineKind::MachineBehaviour && isMachineState) {
    hint = ".GetMachine() cannot return the type you requested!\tYour machine is derived from MachineState not "
           "MachineBehaviour!";
  }
  throw InvalidCastException(machine.name() + hint + cast.what());
}

} // namespace detail

} // namespace framework
