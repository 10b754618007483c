/*
 * Describes the level commands and their factory to the script binding. RegisterLevelLuaBindings
 * is the entry point: on its first successful run it binds the command classes, then the factory's
 * methods, then the actor debug view. The flow, signal and actor commands are listed here, while
 * the other groups come from the Bind functions declared in CommandGroups.h. Those factory
 * functions all extend the one Class object created in BindFactory.
 */
#include "level/runtime/factory/LevelLuaBindings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/script/LuaClass.h"
#include "level/runtime/commands/actors/ActorDebugView.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {
namespace {

using engine::script::Class;
using level::commands::BaseCommand;
namespace cmd = level::commands;
namespace signals = level::commands;

using Hook = std::function<void()>;

// The commands and their chain methods. A chain method returns the command, which scripts
// keep seeing as its own class.
void BindCommands() {
  // The shared methods are bound once on the base class, and the classes below name it, directly
  // or through another class, with Base. The casts on Undo and OnUndo pick one overload each,
  // since the address of an overloaded method is ambiguous without a target type.
  Class<BaseCommand>("BaseCommand")
      .Method("Execute", &BaseCommand::Execute)
      .Method("Undo", static_cast<engine::Task<void> (BaseCommand::*)()>(&BaseCommand::Undo))
      .Method("Cancel", &BaseCommand::Cancel)
      .Method("OnComplete", &BaseCommand::OnComplete)
      .Method("OnUndo", static_cast<std::shared_ptr<BaseCommand> (BaseCommand::*)(Hook)>(&BaseCommand::OnUndo));
  // Adds no methods of its own; it is bound so that the waits, Repeat and Run below can name it as
  // their base.
  Class<cmd::AutoCancelCommand>("AutoCancelCommand").Base<BaseCommand>();

  // Flow and timing
  Class<cmd::Sequence>("Sequence").Base<BaseCommand>().Method("Add", &cmd::Sequence::Add);
  // No Add is listed because it is already bound on Sequence, the base named here.
  Class<cmd::AutoCancelSequence>("AutoCancelSequence").Base<cmd::Sequence>();
  Class<cmd::WaitAll>("WaitAll").Base<BaseCommand>().Method("Add", &cmd::WaitAll::Add);
  Class<cmd::WaitAny>("WaitAny").Base<cmd::AutoCancelCommand>().Method("Add", &cmd::WaitAny::Add);
  Class<cmd::WaitOne>("WaitOne").Base<cmd::AutoCancelCommand>().Method("Add", &cmd::WaitOne::Add);
  Class<cmd::WaitSecs>("WaitSecs").Base<cmd::AutoCancelCommand>();
  Class<cmd::WaitMillis>("WaitMillis").Base<cmd::AutoCancelCommand>();
  Class<cmd::WaitTrigger>("WaitTrigger").Base<BaseCommand>().Method("Add", &cmd::WaitTrigger::Add);
  // Besides Add, a repeat exposes Break to scripts.
  Class<cmd::Repeat>("Repeat")
      .Base<cmd::AutoCancelCommand>()
      .Method("Add", &cmd::Repeat::Add)
      .Method("Break", &cmd::Repeat::Break);
  Class<cmd::Run>("Run").Base<cmd::AutoCancelCommand>();

  // Level signals
  Class<signals::StartPlaying>("StartPlaying").Base<BaseCommand>();
  Class<signals::StopPlaying>("StopPlaying").Base<BaseCommand>();
  Class<signals::CompleteLevel>("CompleteLevel").Base<BaseCommand>();
  Class<signals::GameOver>("GameOver").Base<BaseCommand>();

  // World and actors
  Class<cmd::LoadWorldJson>("LoadWorldJson").Base<BaseCommand>();
  // SetName and Demo are bound on this class only, so they have to be called on the command that
  // CreateActor returns.
  Class<cmd::CreateActor>("CreateActor")
      .Base<BaseCommand>()
      .Method("SetName", &cmd::CreateActor::SetName)
      .Method("Demo", &cmd::CreateActor::Demo);
  Class<cmd::RemoveActor>("RemoveActor").Base<BaseCommand>();

  // Each group called here has a matching factory call in BindFactory. A new group needs both: one
  // describes the command classes, the other the methods that create them.
  BindMotionCommands();
  BindLookCommands();
  BindEffectCommands();
  BindMechanicCommands();
  BindSnapBackCommands();
  BindTouchCommands();
  BindSliderCommands();
  BindPatternCommands();
  BindPhysicsDrawCommands();
  BindEraserCommands();
  BindHintCommands();
}

// One line per script method; overloads of one name differ in their number of arguments.
void BindFactory() {
  // This local object collects the method list and is passed by reference to each group, so their
  // methods all land on the same script class.
  Class<CommandFactory> factory("CommandFactory");
  factory
      // Flow and timing
      .Method("Sequence", &CommandFactory::Sequence)
      .Method("WaitAll", &CommandFactory::WaitAll)
      .Method("WaitAny", &CommandFactory::WaitAny)
      .Method("WaitOne", &CommandFactory::WaitOne)
      .Method("WaitSecs", &CommandFactory::WaitSecs)
      .Method("WaitMillis", &CommandFactory::WaitMillis)
      .Method("WaitTrigger", &CommandFactory::WaitTrigger)
      .Method("Repeat", &CommandFactory::Repeat)
      .Method("Run", &CommandFactory::Run)
      // Level signals
      .Method("StartPlaying", &CommandFactory::StartPlaying)
      .Method("StopPlaying", &CommandFactory::StopPlaying)
      .Method("CompleteLevel", &CommandFactory::CompleteLevel)
      .Method("GameOver", &CommandFactory::GameOver)
      // World and actors
      .Method("LoadWorld", &CommandFactory::LoadWorld)
      .Method("CreateActor", [](CommandFactory& factory, const std::string& id) { return factory.CreateActor(id); })
      .Method("CreateActor",
              [](CommandFactory& factory, const std::string& id, const std::optional<std::string>& templateId) {
                // CreateActor is bound through two lambdas, one per argument count. A pointer to a
                // member function has a fixed parameter list and carries no default arguments, so
                // a single pointer could not serve both forms.
                return factory.CreateActor(id, templateId);
              })
      .Method("RemoveActor", &CommandFactory::RemoveActor);
  BindMotionFactory(factory);
  BindLookFactory(factory);
  BindEffectFactory(factory);
  BindMechanicFactory(factory);
  BindSnapBackFactory(factory);
  BindTouchFactory(factory);
  BindSliderFactory(factory);
  BindPatternFactory(factory);
  BindPhysicsDrawFactory(factory);
  BindEraserFactory(factory);
  BindHintFactory(factory);
  // The puzzle mechanics bind their classes and their factory methods in this one call, which is
  // why BindCommands has no counterpart for them.
  BindPuzzleMechanics(factory);
}

} // namespace

void RegisterLevelLuaBindings() {
  // A function-local static is initialised once, even when threads race to it, so later calls skip
  // the lambda. If a binding throws, the static stays uninitialised and the next call runs the
  // whole lambda again from the start.
  static const bool registered = [] {
    // The command classes go before the factory methods that return them.
    BindCommands();
    BindFactory();
    // Mock actors spawn their id label from a template that may name this component.
    ActorDebugView::Register();
    return true;
  }();
  (void)registered;
}

} // namespace level
