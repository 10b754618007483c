/*
 * Exposes to scripts the commands that change how actors, the camera and the screen look.
 * BindLookCommands declares the command classes, each under its base, and registers the overlay
 * component. BindLookFactory adds the factory methods through which scripts ask for the commands.
 * A new command of this group therefore takes an entry in each function, one for its class and one
 * for its factory method.
 */
#include <optional>
#include <string>

#include "engine/script/LuaClass.h"
#include "level/commands/look/LookCommands.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/factory/CommandGroups.h"

namespace level {

using engine::script::Class;
using level::commands::BaseCommand;
namespace cmd = level::commands;

void BindLookCommands() {
  Class<cmd::SetAlpha>("SetAlpha").Base<BaseCommand>();
  // Bound under AutoCancelCommand, as ShowOverlayImage and ScreenFadeCommand are, while most of
  // its neighbours sit directly under BaseCommand.
  Class<cmd::Fade>("Fade").Base<cmd::AutoCancelCommand>();
  Class<cmd::SetColorImage>("SetColorImage").Base<BaseCommand>();
  Class<cmd::SetSortingLayer>("SetSortingLayer").Base<BaseCommand>();
  Class<cmd::SetSortingOrder>("SetSortingOrder").Base<BaseCommand>();
  Class<cmd::SetMaskMode>("SetMaskMode").Base<BaseCommand>();
  Class<cmd::AllowMask>("AllowMask").Base<BaseCommand>();
  Class<cmd::SetDrawMode>("SetDrawMode").Base<BaseCommand>();
  Class<cmd::ShowOverlayImage>("ShowOverlayImage").Base<cmd::AutoCancelCommand>();
  Class<cmd::CameraFollow>("CameraFollow").Base<BaseCommand>();
  Class<cmd::CameraUnfollow>("CameraUnfollow").Base<BaseCommand>();
  Class<cmd::CameraZoom>("CameraZoom").Base<BaseCommand>();
  Class<cmd::CameraShake>("CameraShake").Base<BaseCommand>();
  Class<cmd::Zoom>("Zoom").Base<BaseCommand>();
  Class<cmd::SetUnitsSize>("SetUnitsSize").Base<BaseCommand>();
  Class<cmd::ComputeResolution>("ComputeResolution").Base<BaseCommand>();
  // The common base is bound ahead of ScreenFadeIn and ScreenFadeOut, which name it. It has no
  // factory method in the list below; only the two derived commands do.
  Class<cmd::ScreenFadeCommand>("ScreenFadeCommand").Base<cmd::AutoCancelCommand>();
  Class<cmd::ScreenFadeIn>("ScreenFadeIn").Base<cmd::ScreenFadeCommand>();
  Class<cmd::ScreenFadeOut>("ScreenFadeOut").Base<cmd::ScreenFadeCommand>();
  // Overlay actors are built from templates that name this component, and only after the
  // bindings are up.
  cmd::OverlayImage::Register();
}

void BindLookFactory(Class<CommandFactory>& factory) {
  // SetMaskMode appears twice in this chain, once for each argument count a script may use. A call
  // with just the actor id "hero" reaches the factory as ("hero", nullopt); a call with two
  // arguments passes its second value on.
  factory.Method("SetAlpha", &CommandFactory::SetAlpha)
      .Method("Fade", &CommandFactory::Fade)
      .Method("SetColorImage", &CommandFactory::SetColorImage)
      .Method("SetSortingLayer", &CommandFactory::SetSortingLayer)
      .Method("SetSortingOrder", &CommandFactory::SetSortingOrder)
      .Method("SetMaskMode",
              [](CommandFactory& f, const std::string& actorId) { return f.SetMaskMode(actorId, std::nullopt); })
      .Method("SetMaskMode",
              [](CommandFactory& f, const std::string& actorId, const std::optional<std::string>& maskMode) {
                // An empty optional is passed on unchanged, so this form can end in the same
                // factory call as the one-argument form.
                return f.SetMaskMode(actorId, maskMode);
              })
      .Method("AllowMask", &CommandFactory::AllowMask)
      .Method("SetDrawMode", &CommandFactory::SetDrawMode)
      .Method("ShowOverlayImage", &CommandFactory::ShowOverlayImage)
      .Method("CameraFollow", &CommandFactory::CameraFollow)
      .Method("CameraUnfollow", &CommandFactory::CameraUnfollow)
      .Method("CameraZoom", &CommandFactory::CameraZoom)
      .Method("CameraShake", &CommandFactory::CameraShake)
      .Method("Zoom", &CommandFactory::Zoom)
      .Method("SetUnitsSize", &CommandFactory::SetUnitsSize)
      .Method("ComputeResolution", &CommandFactory::ComputeResolution)
      .Method("ScreenFadeIn", &CommandFactory::ScreenFadeIn)
      .Method("ScreenFadeOut", &CommandFactory::ScreenFadeOut);
}

} // namespace level
