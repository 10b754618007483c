/*
 * Builds the commands for sound, vibration, physics, input and the rope bridge. Sound and
 * vibration commands receive a service from the ServiceLocator and no world; the others receive
 * the factory's world reference and an id. The methods check none of their arguments and touch no
 * actor themselves: sizes, times and flags go on as the script gave them.
 */
#include "framework/ServiceLocator.h"
#include "framework/services/IAudioService.h"
#include "level/runtime/factory/CommandFactory.h"
#include "services/vibration/IVibrationService.h"

namespace level {

using level::commands::MakeCommand;
namespace cmd = level::commands;

namespace {

// Looks the service up on each call and caches nothing, so commands built before and after a
// change of registration can hold different services.
std::shared_ptr<framework::IAudioService> Audio() {
  return framework::ServiceLocator::GetService<framework::IAudioService>();
}

} // namespace

// ---- Sound and vibration

std::shared_ptr<cmd::PlaySound> CommandFactory::PlaySound(const std::string& id, float volume) const {
  return MakeCommand<cmd::PlaySound>(Audio(), id, volume);
}

std::shared_ptr<cmd::PlaySoundLoop> CommandFactory::PlaySoundLoop(const std::string& id, float volume,
                                                                  std::int32_t timeMs) const {
  return MakeCommand<cmd::PlaySoundLoop>(Audio(), id, volume, timeMs);
}

std::shared_ptr<cmd::PlayMusic> CommandFactory::PlayMusic(const std::string& id, float volume) const {
  return MakeCommand<cmd::PlayMusic>(Audio(), id, volume);
}

std::shared_ptr<cmd::StopSound> CommandFactory::StopSound(const std::string& id) const {
  return MakeCommand<cmd::StopSound>(Audio(), id);
}

std::shared_ptr<cmd::PlayVibration> CommandFactory::PlayVibration(std::int64_t timeMs) const {
  // timeMs is 64 bits wide here, unlike the 32-bit one of PlaySoundLoop, and has no range check,
  // so zero or a negative value reaches the command.
  return MakeCommand<cmd::PlayVibration>(framework::ServiceLocator::GetService<services::IVibrationService>(), timeMs);
}

// ---- Physics and input

std::shared_ptr<cmd::AddBoxCollider2D> CommandFactory::AddBoxCollider2D(const std::string& id, float sizeX,
                                                                        float sizeY) const {
  // The two sizes travel as one vector: sizeX 2 and sizeY 0.5 become Vec2{2, 0.5}.
  return MakeCommand<cmd::AddBoxCollider2D>(world_, id, engine::Vec2{sizeX, sizeY});
}

std::shared_ptr<cmd::AddCircleCollider2D> CommandFactory::AddCircleCollider2D(const std::string& id,
                                                                              float radius) const {
  return MakeCommand<cmd::AddCircleCollider2D>(world_, id, radius);
}

std::shared_ptr<cmd::AddRigidbody2D> CommandFactory::AddRigidbody2D(const std::string& id, bool kinematic) const {
  return MakeCommand<cmd::AddRigidbody2D>(world_, id, kinematic);
}

std::shared_ptr<cmd::EnableActorPhysics> CommandFactory::EnablePhysics(const std::string& actorId, bool kinematic,
                                                                       bool trigger) const {
  // kinematic and trigger are neighbouring bools, so swapping them would still compile and
  // silently exchange their meaning.
  return MakeCommand<cmd::EnableActorPhysics>(world_, actorId, kinematic, trigger);
}

std::shared_ptr<cmd::AllowTrigger2D> CommandFactory::AllowTrigger2D(const std::string& actorId, bool allow) const {
  return MakeCommand<cmd::AllowTrigger2D>(world_, actorId, allow);
}

std::shared_ptr<cmd::AllowInput> CommandFactory::AllowInput(const std::string& actorId, bool allow) const {
  return MakeCommand<cmd::AllowInput>(world_, actorId, allow);
}

// ---- Rope bridge

std::shared_ptr<cmd::BuildBridge> CommandFactory::BuildBridge(const std::string& id, const std::string& start,
                                                              const std::string& end, const std::string& colorHex,
                                                              std::int32_t segmentLength) const {
  // id, start, end and colorHex are all strings, so only their order tells them apart; keep it in
  // step with the BuildBridge constructor.
  return MakeCommand<cmd::BuildBridge>(world_, id, start, end, colorHex, segmentLength);
}

} // namespace level
