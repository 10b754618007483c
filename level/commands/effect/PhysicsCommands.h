#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "level/runtime/commands/BaseCommand.h"
#include "level/runtime/world/World.h"

namespace level::commands {

// Physics and input switches of an actor. Each finds its actor when it runs, acts and
// ends at once; an unknown id fails the run after the world's "Actor id not found: "
// error, with nothing changed. Undo does nothing.

// A box collider on the actor's own object, unless that object has one already (which
// is then left exactly as it is).
class AddBoxCollider2D : public level::commands::BaseCommand {
  KELVRA_COMMAND(AddBoxCollider2D)

public:
  AddBoxCollider2D(level::WorldRef world, std::string id, engine::Vec2 size);

  std::shared_ptr<AddBoxCollider2D> SetTrigger(bool trigger);
  std::shared_ptr<AddBoxCollider2D> AddOffsets(float x, float y);

  const std::string& Id() const { return id_; }
  engine::Vec2 Size() const { return size_; }
  bool Trigger() const { return trigger_; }
  engine::Vec2 Offset() const { return {offsetX_, offsetY_}; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string id_;
  engine::Vec2 size_;
  bool trigger_ = false;
  float offsetX_ = 0;
  float offsetY_ = 0;
};

// A circle collider on the actor's own object, unless that object has one already.
class AddCircleCollider2D : public level::commands::BaseCommand {
  KELVRA_COMMAND(AddCircleCollider2D)

public:
  AddCircleCollider2D(level::WorldRef world, std::string id, float radius);

  std::shared_ptr<AddCircleCollider2D> SetTrigger(bool trigger);

  const std::string& Id() const { return id_; }
  float Radius() const { return radius_; }
  bool Trigger() const { return trigger_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string id_;
  float radius_;
  bool trigger_ = false;
};

// A rigid body on the actor's own object, dynamic or kinematic, unless it has one already.
class AddRigidbody2D : public level::commands::BaseCommand {
  KELVRA_COMMAND(AddRigidbody2D)

public:
  AddRigidbody2D(level::WorldRef world, std::string id, bool kinematic);

  const std::string& Id() const { return id_; }
  bool Kinematic() const { return kinematic_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string id_;
  bool kinematic_;
};

// Makes a skeletal actor a physics body: a rigid body on its own object (the one it has,
// or a new one) and, under a follower of every bone, one polygon collider per bounding
// box that a slot of the bone shows now, named after the actor. An actor without a
// skeleton fails the run before anything is added.
class EnableActorPhysics : public level::commands::BaseCommand {
  KELVRA_COMMAND(EnableActorPhysics)

public:
  EnableActorPhysics(level::WorldRef world, std::string actorId, bool kinematic, bool trigger);

  const std::string& ActorId() const { return actorId_; }
  bool Kinematic() const { return kinematic_; }
  bool Trigger() const { return trigger_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  bool kinematic_;
  bool trigger_;
};

// Sets the trigger flag of the first collider on the graphic root's own object (not its
// children); an object without one is left alone.
class AllowTrigger2D : public level::commands::BaseCommand {
  KELVRA_COMMAND(AllowTrigger2D)

public:
  AllowTrigger2D(level::WorldRef world, std::string actorId, bool allow);

  const std::string& ActorId() const { return actorId_; }
  bool Allow() const { return allow_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  bool allow_;
};

// Switches the actor's touch input on or off.
class AllowInput : public level::commands::BaseCommand {
  KELVRA_COMMAND(AllowInput)

public:
  AllowInput(level::WorldRef world, std::string actorId, bool allow);

  const std::string& ActorId() const { return actorId_; }
  bool Allow() const { return allow_; }

protected:
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  level::WorldRef world_;
  std::string actorId_;
  bool allow_;
};

} // namespace level::commands
