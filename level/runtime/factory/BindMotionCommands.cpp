/*
 * Exposes to scripts the commands that place, move, turn, scale and animate actors.
 * BindMotionCommands declares the classes with their bases, and BindMotionFactory adds the factory
 * methods through which scripts ask for them, two with default arguments. Lambdas take the place
 * of plain method pointers where the script should receive the result as a BaseCommand.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "engine/script/LuaClass.h"
#include "level/commands/motion/MotionCommands.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using engine::script::Defaults;
using level::commands::BaseCommand;
namespace cmd = level::commands;

void BindMotionCommands() {
  Class<cmd::SetPosition>("SetPosition").Base<BaseCommand>();
  Class<cmd::SetPosScreenCenter>("SetPosScreenCenter").Base<BaseCommand>();
  Class<cmd::SetParent>("SetParent").Base<BaseCommand>();
  Class<cmd::FaceTo>("FaceTo").Base<BaseCommand>();
  // Scripts get the command back as itself (ICommand has no script class of its own).
  Class<cmd::MoveToActor>("MoveToActor")
      .Base<cmd::AutoCancelCommand>()
      .Method("FaceTarget", [](std::shared_ptr<cmd::MoveToActor> command) -> std::shared_ptr<BaseCommand> {
        // FaceTarget's own result is dropped and the incoming pointer returned, so the script goes
        // on with the same object.
        command->FaceTarget();
        return command;
      });
  Class<cmd::MoveToPoint>("MoveToPoint")
      .Base<cmd::AutoCancelCommand>()
      .Method("FaceTarget", [](std::shared_ptr<cmd::MoveToPoint> command) -> std::shared_ptr<BaseCommand> {
        // Written out again because the parameter type differs from the MoveToActor lambda.
        command->FaceTarget();
        return command;
      });
  Class<cmd::RotateZ>("RotateZ").Base<cmd::AutoCancelCommand>();
  // Common base of the four scale commands that follow, bound first because they name it. It has
  // no factory method below, so here it serves only as a base.
  Class<cmd::ScaleCommandBase>("ScaleCommandBase").Base<cmd::AutoCancelCommand>();
  Class<cmd::Scale>("Scale").Base<cmd::ScaleCommandBase>();
  Class<cmd::ScaleTransform>("ScaleTransform").Base<cmd::ScaleCommandBase>();
  Class<cmd::ScaleX>("ScaleX").Base<cmd::ScaleCommandBase>();
  Class<cmd::ScaleY>("ScaleY").Base<cmd::ScaleCommandBase>();
  Class<cmd::PlayAnim>("PlayAnim").Base<cmd::AutoCancelCommand>();
  Class<cmd::ChangeSkin>("ChangeSkin").Base<BaseCommand>();
  Class<cmd::SetCurrentSkin>("SetCurrentSkin").Base<BaseCommand>();
}

void BindMotionFactory(Class<CommandFactory>& factory) {
  // Defaults stand for trailing arguments that a script leaves out: the last one of MoveToPoint
  // becomes "Linear", and the last three of PlayAnim become 0. They are built as std::string and
  // std::int32_t, not left as a character pointer and plain int.
  factory.Method("SetPosition", &CommandFactory::SetPosition)
      .Method("SetPosScreenCenter", &CommandFactory::SetPosScreenCenter)
      .Method("SetParent", &CommandFactory::SetParent)
      .Method("FaceTo", &CommandFactory::FaceTo)
      .Method("MoveToPoint", &CommandFactory::MoveToPoint, Defaults(std::string("Linear")))
      .Method("MoveToActor", &CommandFactory::MoveToActor)
      .Method("RotateZ", &CommandFactory::RotateZ)
      .Method("Scale", &CommandFactory::Scale)
      .Method("ScaleTransform", &CommandFactory::ScaleTransform)
      .Method("ScaleX", &CommandFactory::ScaleX)
      .Method("ScaleY", &CommandFactory::ScaleY)
      .Method("PlayAnim", &CommandFactory::PlayAnim, Defaults(std::int32_t{0}, std::int32_t{0}, std::int32_t{0}))
      .Method("ChangeSkin", &CommandFactory::ChangeSkin)
      .Method("SetCurrentSkin", &CommandFactory::SetCurrentSkin)
      .Method("ShowHandHint", [](CommandFactory& factory) -> std::shared_ptr<BaseCommand> {
        // The cast shares ownership with the pointer the factory returned. If that object is not a
        // BaseCommand, the cast yields null and the lambda returns null.
        return std::dynamic_pointer_cast<BaseCommand>(factory.ShowHandHint());
      });
}

} // namespace level
