/*
 * Lets level scripts create and configure an Aim. The factory method supplies the level world and
 * the script the rest; BindAim registers that method and the set-up calls.
 */
#include <memory>
#include <string>

#include "level/mechanics/PuzzleMechanics.h"
#include "level/mechanics/aim/Aim.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level {

std::shared_ptr<mechanics::Aim> CommandFactory::Aim(const std::string& aimId, const std::string& bulletId,
                                                    const std::string& arrowPointStart,
                                                    const std::string& arrowPointEnd, float rotateDuration,
                                                    float arrowDuration, float rotate, bool activePhysic) const {
  // The argument order must match Aim's constructor: four neighbouring strings and three
  // neighbouring floats would swap without a compile error.
  return commands::MakeCommand<mechanics::Aim>(world_, aimId, bulletId, arrowPointStart, arrowPointEnd, rotateDuration,
                                               arrowDuration, rotate, activePhysic);
}

} // namespace level

namespace level::mechanics {

void BindAim(FactoryClass& factory) {
  // Each bound method returns the Aim itself, so a script can chain them.
  engine::script::Class<Aim>("Aim")
      .Base<AutoCancelCommand>()
      .Method("AddTrigger", &Aim::AddTrigger)
      .Method("AddPlaneTriggerOutRange", &Aim::AddPlaneTriggerOutRange)
      .Method("AddAnim", &Aim::AddAnim)
      .Method("AutoComplete", &Aim::AutoComplete)
      .Method("SetTimeDelayFire", &Aim::SetTimeDelayFire);
  factory.Method("Aim", &CommandFactory::Aim);
}

} // namespace level::mechanics
