/*
 * Makes the slider reel usable from level scripts in two parts: one function registers the class
 * with its chain methods, the other adds the method that builds it to the factory's binding.
 */
#include "engine/script/LuaClass.h"
#include "level/mechanics/slider/SliderMechanics.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
namespace cmd = level::commands;
namespace mech = level::mechanics;

void BindSliderCommands() {
  Class<mech::Slider>("Slider")
      .Base<cmd::AutoCancelCommand>()
      .Method("SetPosition", &mech::Slider::SetPosition)
      .Method("SetRotate", &mech::Slider::SetRotate)
      .Method("SetSpeed", &mech::Slider::SetSpeed)
      .Method("SetSortingLayer", &mech::Slider::SetSortingLayer)
      .Method("SetSliderComplete", &mech::Slider::SetSliderComplete)
      .Method("AddBackground", &mech::Slider::AddBackground)
      .Method("AddBorder", &mech::Slider::AddBorder)
      .Method("AddImage", &mech::Slider::AddImage)
      .Method("AddTrueMark", &mech::Slider::AddTrueMark)
      .Method("AddFalseMark", &mech::Slider::AddFalseMark);
}

// Extends the binding the caller passes in rather than starting a second one for CommandFactory,
// so "Slider" joins the methods other groups add to it.
void BindSliderFactory(Class<CommandFactory>& factory) { factory.Method("Slider", &CommandFactory::Slider); }

} // namespace level
