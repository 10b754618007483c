/*
 * Builds the commands that alter how actors, overlays, the camera and the screen look, without
 * executing them. Each method hands its arguments to MakeCommand and returns the resulting shared
 * command to the caller. Commands that address an actor or image by id also receive world_, while
 * those that work from plain numbers do not. Text is converted here only for colours and mask
 * modes; ids, layer names and draw modes go through as given.
 */
#include "level/runtime/factory/CommandFactory.h"

namespace level {

using level::commands::MakeCommand;
namespace cmd = level::commands;

std::shared_ptr<cmd::SetAlpha> CommandFactory::SetAlpha(const std::string& actorId, float alpha) const {
  return MakeCommand<cmd::SetAlpha>(world_, actorId, alpha);
}

std::shared_ptr<cmd::Fade> CommandFactory::Fade(const std::string& actorId, float fromAlpha, float toAlpha,
                                                float duration) const {
  // The last three arguments are all floats, so swapping them still compiles; the order is start
  // alpha, end alpha, then duration.
  return MakeCommand<cmd::Fade>(world_, actorId, fromAlpha, toAlpha, duration);
}

std::shared_ptr<cmd::SetColorImage> CommandFactory::SetColorImage(const std::string& id,
                                                                  const std::string& colorHex) const {
  // The colour text is parsed while the command is being built, so the command receives the parsed
  // value and not the text.
  return MakeCommand<cmd::SetColorImage>(world_, id, cmd::SetColorImage::ParseColor(colorHex));
}

std::shared_ptr<cmd::SetSortingLayer> CommandFactory::SetSortingLayer(const std::string& actorId,
                                                                      const std::string& layerName) const {
  return MakeCommand<cmd::SetSortingLayer>(world_, actorId, layerName);
}

std::shared_ptr<cmd::SetSortingOrder> CommandFactory::SetSortingOrder(const std::string& actorId,
                                                                      std::int32_t order) const {
  return MakeCommand<cmd::SetSortingOrder>(world_, actorId, order);
}

std::shared_ptr<cmd::SetMaskMode> CommandFactory::SetMaskMode(const std::string& actorId,
                                                              const std::optional<std::string>& maskMode) const {
  // maskMode may hold nothing. value_or supplies a fallback text so that ParseMode is called
  // either way; dereferencing an empty optional would be undefined behaviour.
  return MakeCommand<cmd::SetMaskMode>(world_, actorId, cmd::SetMaskMode::ParseMode(maskMode.value_or("")));
}

std::shared_ptr<cmd::AllowMask> CommandFactory::AllowMask(const std::string& actorId, bool allow) const {
  return MakeCommand<cmd::AllowMask>(world_, actorId, allow);
}

std::shared_ptr<cmd::SetDrawMode> CommandFactory::SetDrawMode(const std::string& actorId, const std::string& mode,
                                                              float x, float y) const {
  // The mode stays text here, unlike the mask mode above, so its interpretation is left to the
  // command. The two floats travel as one vector.
  return MakeCommand<cmd::SetDrawMode>(world_, actorId, mode, engine::Vec2{x, y});
}

std::shared_ptr<cmd::ShowOverlayImage> CommandFactory::ShowOverlayImage(const std::string& actorId,
                                                                        const std::string& imageId) const {
  // The address carries no ownership, so the image repository has to outlive any use the command
  // makes of it.
  return MakeCommand<cmd::ShowOverlayImage>(world_, actorId, imageId, &context_.ImageRepo());
}

std::shared_ptr<cmd::CameraFollow> CommandFactory::CameraFollow(const std::string& actorId, float offsetX,
                                                                float offsetY) const {
  return MakeCommand<cmd::CameraFollow>(world_, actorId, offsetX, offsetY);
}

std::shared_ptr<cmd::CameraUnfollow> CommandFactory::CameraUnfollow(const std::string& actorId) const {
  return MakeCommand<cmd::CameraUnfollow>(world_, actorId);
}

std::shared_ptr<cmd::CameraZoom> CommandFactory::CameraZoom(float zoomAmount, float duration) const {
  // No world and no actor id are passed: the command has only the amount and the duration to work
  // with.
  return MakeCommand<cmd::CameraZoom>(zoomAmount, duration);
}

std::shared_ptr<cmd::CameraShake> CommandFactory::CameraShake(float duration, float strength) const {
  return MakeCommand<cmd::CameraShake>(duration, strength);
}

std::shared_ptr<cmd::Zoom> CommandFactory::Zoom(const std::string& fromId, const std::string& toId, float from,
                                                float to, float duration) const {
  // Both ids come before the numbers, and the numbers run from, to, duration.
  return MakeCommand<cmd::Zoom>(world_, fromId, toId, from, to, duration);
}

std::shared_ptr<cmd::SetUnitsSize> CommandFactory::SetUnitsSize(float from, float to, float duration) const {
  return MakeCommand<cmd::SetUnitsSize>(from, to, duration);
}

std::shared_ptr<cmd::ComputeResolution> CommandFactory::ComputeResolution() const {
  return MakeCommand<cmd::ComputeResolution>();
}

std::shared_ptr<cmd::ScreenFadeIn> CommandFactory::ScreenFadeIn(float duration) const {
  return MakeCommand<cmd::ScreenFadeIn>(duration);
}

std::shared_ptr<cmd::ScreenFadeOut> CommandFactory::ScreenFadeOut(float duration) const {
  return MakeCommand<cmd::ScreenFadeOut>(duration);
}

} // namespace level
