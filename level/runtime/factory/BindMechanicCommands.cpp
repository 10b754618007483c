/*
 * Exposes the drag commands to scripts. BindMechanicCommands registers the drag component and then
 * the command classes, and BindMechanicFactory adds the factory methods through which scripts ask
 * for them. The select and deselect chain methods go through two small templates, which set the
 * callback command and return the command they were called on.
 */
#include <memory>

#include "engine/script/LuaClass.h"
#include "level/mechanics/drag/DragMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using level::commands::BaseCommand;
namespace cmd = level::commands;
namespace mech = level::mechanics;

namespace {

// The templates' chain methods hand back an ICommand, which has no script class: scripts get
// the command itself.
template <class T>
std::shared_ptr<BaseCommand> SetOnSelect(std::shared_ptr<T> command, std::shared_ptr<BaseCommand> onSelect) {
  // The result of OnSelect is dropped. The return converts the shared pointer to its base type and
  // keeps sharing ownership, so no second command arises.
  command->OnSelect(std::move(onSelect));
  return command;
}

template <class T>
std::shared_ptr<BaseCommand> SetOnDeselect(std::shared_ptr<T> command, std::shared_ptr<BaseCommand> onDeselect) {
  command->OnDeselect(std::move(onDeselect));
  return command;
}

} // namespace

void BindMechanicCommands() {
  // Templates may name the drag component; scripts reach templates only through here.
  mech::Draggable::Register();

  // Bound before Drag and WaitDragOut, which name it as their base and do not repeat its two chain
  // methods.
  Class<mech::DragListener>("DragListener")
      .Base<cmd::AutoCancelCommand>()
      .Method("OnSelect", &SetOnSelect<mech::DragListener>)
      .Method("OnDeselect", &SetOnDeselect<mech::DragListener>);
  Class<mech::Drag>("Drag")
      .Base<mech::DragListener>()
      .Method("ActiveComplete", &mech::Drag::ActiveComplete)
      .Method("AddTrueMask", &mech::Drag::AddTrueMask);
  Class<mech::WaitDragOut>("WaitDragOut").Base<mech::DragListener>();
  Class<mech::AllowDrag>("AllowDrag")
      .Base<BaseCommand>()
      .Method("SetOffsetTrigger", &mech::AllowDrag::SetOffsetTrigger);
  // ListenDrag sits under AutoCancelCommand and not under DragListener, so it binds both chain
  // methods itself, with the templates instantiated for its own type.
  Class<mech::ListenDrag>("ListenDrag")
      .Base<cmd::AutoCancelCommand>()
      .Method("OnSelect", &SetOnSelect<mech::ListenDrag>)
      .Method("OnDeselect", &SetOnDeselect<mech::ListenDrag>);
  Class<mech::PivotSnap>("PivotSnap").Base<cmd::AutoCancelCommand>();
}

void BindMechanicFactory(Class<CommandFactory>& factory) {
  // Scan is the one method here without a class entry of the same name above.
  factory.Method("Drag", &CommandFactory::Drag)
      .Method("Scan", &CommandFactory::Scan)
      .Method("AllowDrag", &CommandFactory::AllowDrag)
      .Method("WaitDragOut", &CommandFactory::WaitDragOut)
      .Method("ListenDrag", &CommandFactory::ListenDrag)
      .Method("PivotSnap", &CommandFactory::PivotSnap);
}

} // namespace level
