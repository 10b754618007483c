#include "level/runtime/factory/CommandGroups.h"
#include "level/runtime/factory/CommandFactory.h"

#include "engine/script/LuaClass.h"
#include "level/mechanics/drag/DragMechanics.h"

#include <memory>

namespace level {

using engine::lua::Class;
using kelvra::commands::BaseCommand;
namespace cmd = quillora::commands;

namespace {

// The templates' chain methods hand back an ICommand, which has no script class: scripts get
// the command itself.
template <class T>
std::shared_ptr<BaseCommand> SetOnSelect(std::shared_ptr<T> command, std::shared_ptr<BaseCommand> onSelect) {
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
  cmd::Draggable::Register();

  Class<cmd::DragListener>("DragListener")
      .Base<cmd::AutoCancelCommand>()
      .Method("OnSelect", &SetOnSelect<cmd::DragListener>)
      .Method("OnDeselect", &SetOnDeselect<cmd::DragListener>);
  Class<cmd::Drag>("Drag")
      .Base<cmd::DragListener>()
      .Method("ActiveComplete", &cmd::Drag::ActiveComplete)
      .Method("AddTrueMask", &cmd::Drag::AddTrueMask);
  Class<cmd::WaitDragOut>("WaitDragOut").Base<cmd::DragListener>();
  Class<cmd::AllowDrag>("AllowDrag").Base<BaseCommand>().Method("SetOffsetTrigger", &cmd::AllowDrag::SetOffsetTrigger);
  Class<cmd::ListenDrag>("ListenDrag")
      .Base<cmd::AutoCancelCommand>()
      .Method("OnSelect", &SetOnSelect<cmd::ListenDrag>)
      .Method("OnDeselect", &SetOnDeselect<cmd::ListenDrag>);
  Class<cmd::PivotSnap>("PivotSnap").Base<cmd::AutoCancelCommand>();
}

void BindMechanicFactory(Class<CommandFactory>& factory) {
  factory.Method("Drag", &CommandFactory::Drag)
      .Method("Scan", &CommandFactory::Scan)
      .Method("AllowDrag", &CommandFactory::AllowDrag)
      .Method("WaitDragOut", &CommandFactory::WaitDragOut)
      .Method("ListenDrag", &CommandFactory::ListenDrag)
      .Method("PivotSnap", &CommandFactory::PivotSnap);
}

} // namespace level
