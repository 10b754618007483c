/*
 * Exposes the sound, vibration, 2D physics, input and bridge commands to Lua scripts.
 * BindEffectCommands registers the rope's component and then declares the command classes with
 * their base and chain methods. BindEffectFactory adds the methods through which scripts ask the
 * factory for these commands. The two functions share no state; they belong together only through
 * the commands they name.
 */
#include "engine/script/LuaClass.h"
#include "level/commands/effect/EffectCommands.h"
#include "level/commands/effect/RopeBridge.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using level::commands::BaseCommand;
namespace cmd = level::commands;

void BindEffectCommands() {
  // The rope's template names its component; scripts reach templates only through here.
  cmd::RegisterEffectComponents();

  // Entries that give only a base bind no script methods of their own.
  Class<cmd::PlaySound>("PlaySound").Base<BaseCommand>();
  Class<cmd::PlaySoundLoop>("PlaySoundLoop").Base<BaseCommand>();
  Class<cmd::PlayMusic>("PlayMusic").Base<BaseCommand>();
  Class<cmd::StopSound>("StopSound").Base<BaseCommand>();
  Class<cmd::PlayVibration>("PlayVibration").Base<BaseCommand>();
  // Box colliders offer AddOffsets besides SetTrigger; the circle entry below has SetTrigger
  // alone.
  Class<cmd::AddBoxCollider2D>("AddBoxCollider2D")
      .Base<BaseCommand>()
      .Method("SetTrigger", &cmd::AddBoxCollider2D::SetTrigger)
      .Method("AddOffsets", &cmd::AddBoxCollider2D::AddOffsets);
  Class<cmd::AddCircleCollider2D>("AddCircleCollider2D")
      .Base<BaseCommand>()
      .Method("SetTrigger", &cmd::AddCircleCollider2D::SetTrigger);
  Class<cmd::AddRigidbody2D>("AddRigidbody2D").Base<BaseCommand>();
  // The factory list below has no method of this name; its entry is called EnablePhysics.
  Class<cmd::EnableActorPhysics>("EnableActorPhysics").Base<BaseCommand>();
  Class<cmd::AllowTrigger2D>("AllowTrigger2D").Base<BaseCommand>();
  Class<cmd::AllowInput>("AllowInput").Base<BaseCommand>();
  Class<cmd::BuildBridge>("BuildBridge").Base<BaseCommand>();
}

void BindEffectFactory(Class<CommandFactory>& factory) {
  // Scripts call these methods by the quoted strings, so changing one breaks the scripts that use
  // it while the C++ still compiles.
  factory.Method("PlaySound", &CommandFactory::PlaySound)
      .Method("PlaySoundLoop", &CommandFactory::PlaySoundLoop)
      .Method("PlayMusic", &CommandFactory::PlayMusic)
      .Method("StopSound", &CommandFactory::StopSound)
      .Method("PlayVibration", &CommandFactory::PlayVibration)
      .Method("AddBoxCollider2D", &CommandFactory::AddBoxCollider2D)
      .Method("AddCircleCollider2D", &CommandFactory::AddCircleCollider2D)
      .Method("AddRigidbody2D", &CommandFactory::AddRigidbody2D)
      .Method("EnablePhysics", &CommandFactory::EnablePhysics)
      .Method("AllowTrigger2D", &CommandFactory::AllowTrigger2D)
      .Method("AllowInput", &CommandFactory::AllowInput)
      .Method("BuildBridge", &CommandFactory::BuildBridge);
}

} // namespace level
