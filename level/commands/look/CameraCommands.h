#pragma once

#include <memory>
#include <string>

#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Commands that frame the level. All are immediate: a command that starts a camera motion
// finishes in the step it runs in and the motion runs on. The gameplay camera service is
// looked up each time it is needed; without one the command (or tween step) leaves the
// camera alone. Undo does nothing.

// Adds the actor as a follow target of the camera rig, with an offset.
class CameraFollow : public BaseCommand {
  KELVRA_COMMAND(CameraFollow)

public:
  CameraFollow(level::WorldRef world, std::string actorId, float offsetX, float offsetY)
      : world_(std::move(world)), actorId_(std::move(actorId)), offsetX_(offsetX), offsetY_(offsetY) {}

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  float offsetX_;
  float offsetY_;
};

class CameraUnfollow : public BaseCommand {
  KELVRA_COMMAND(CameraUnfollow)

public:
  CameraUnfollow(level::WorldRef world, std::string actorId) : world_(std::move(world)), actorId_(std::move(actorId)) {}

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
};

// Starts the rig's eased zoom by `zoomAmount` over `duration` seconds.
class CameraZoom : public BaseCommand {
  KELVRA_COMMAND(CameraZoom)

public:
  CameraZoom(float zoomAmount, float duration) : zoomAmount_(zoomAmount), duration_(duration) {}

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  float zoomAmount_;
  float duration_;
};

// Shakes the local position of the scene's main camera (vibrato 10, randomness 90, fading
// out). The shake belongs to nobody afterwards: nothing stops it early.
class CameraShake : public BaseCommand {
  KELVRA_COMMAND(CameraShake)

public:
  CameraShake(float duration, float strength) : duration_(duration), strength_(strength) {}

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  float duration_;
  float strength_;
};

// Stores `from` as the units size, then tweens it to `to` over `duration` seconds (default
// ease), refitting the camera at every step and once more at the end.
class SetUnitsSize : public BaseCommand {
  KELVRA_COMMAND(SetUnitsSize)

public:
  SetUnitsSize(float from, float to, float duration) : from_(from), duration_(duration), to_(to) {}
  float From() const { return from_; }
  float To() const { return to_; }
  float Duration() const { return duration_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  float from_;
  float duration_;
  float to_;
};

// Refits the camera to the units size it holds.
class ComputeResolution : public BaseCommand {
  KELVRA_COMMAND(ComputeResolution)

public:
  ComputeResolution() = default;

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }
};

// Puts the "Camera" actor on the point `fromId`, then moves it to the point `toId` while the
// units size goes from `from` to `to`, both over `duration` seconds (default ease). Missing
// points count as the origin; a missing "Camera" actor fails the run.
class Zoom : public BaseCommand {
  KELVRA_COMMAND(Zoom)

public:
  Zoom(level::WorldRef world, std::string fromId, std::string toId, float from, float to, float duration)
      : world_(std::move(world)), from_(from), to_(to), duration_(duration), fromId_(std::move(fromId)),
        toId_(std::move(toId)) {}
  float From() const { return from_; }
  float To() const { return to_; }
  float Duration() const { return duration_; }
  const std::string& FromId() const { return fromId_; }
  const std::string& ToId() const { return toId_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  float from_;
  float to_;
  float duration_;
  std::string fromId_;
  std::string toId_;
};

} // namespace level::commands
