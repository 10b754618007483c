#pragma once

#include "actors/core/ActorEngines.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/utils/MathUtils.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// Moves the actor's transform toward a point or along a direction at a speed per second of
// game time, keeps it inside a rectangle, and turns the actor's graphic to face left or
// right (180 degrees about the vertical axis for left). Moves use the frame's delta time,
// so each is meant once per frame.
class SimpleMovementEngine : public engine::Component, public IMovementEngine {
public:
  float DirectionSign() const override { return directionSign_; }
  // (1, 0, 0) times the direction sign.
  engine::Vec3 FacingDirection() const override { return {directionSign_, 0, 0}; }
  float Speed() const override { return speed_; }
  void SetSpeed(float speed) override { speed_ = speed; }
  bool LockMovement() const override { return lockMovement_; }
  void SetLockMovement(bool lock) override { lockMovement_ = lock; }
  const framework::Bound2D& MovementBound() const override { return movementBound_; }
  void SetMovementBound(const framework::Bound2D& bound) { movementBound_ = bound; }
  bool UsingHorizontalBound() const override { return horizontalBound_; }
  void SetUsingHorizontalBound(bool value) override { horizontalBound_ = value; }
  bool UsingVerticalBound() const override { return verticalBound_; }
  void SetUsingVerticalBound(bool value) override { verticalBound_ = value; }
  bool IsMoving() const override { return isMoving_; }
  // Stopping also turns the current direction back to the facing direction.
  void SetIsMoving(bool moving) override;
  bool Static() const override { return static_; }
  void SetStatic(bool value) override { static_ = value; }
  bool LockFacingDirection() const { return lockFacingDirection_; }
  void SetLockFacingDirection(bool lock) { lockFacingDirection_ = lock; }

  // Whether or not bounding is on.
  bool ReachBoundLeft() const override;
  bool ReachBoundRight() const override;
  bool ReachBoundTop() const override;
  bool ReachBoundBottom() const override;
  bool ReachBound() const override;
  engine::Vec3 CurrentDirection() const override { return currentDirection_; }
  engine::Vec3 CurrentPosition() const override;
  engine::Transform* CachedTransform() const { return GetTransform(); }

  // Takes the actor's graphic transform and faces right.
  void Initialize(Actor& actor) override;
  // No bounding.
  void Teleport(engine::Vec3 position) override;
  void SyncGraphicRotation(engine::Vec3 direction) override;
  void FlipFacingDirection() override;
  void LookAt(engine::Vec3 target) override;
  engine::Vec3 Bound(engine::Vec3 position) override;
  void Bound() override;
  bool MoveTo(engine::Vec3 target) override { return MoveTo(target, speed_); }
  bool MoveDirection(engine::Vec3 direction) override { return MoveDirection(direction, speed_); }
  void Tick() override {}
  // The other engine's lock and speed.
  void CopyState(IMovementEngine& other) override;
  // A straight step toward the bounded target (z drawn to 0) of at most speed times the
  // frame time; false, with nothing changed, when locked or already within 0.01.
  bool MoveTo(engine::Vec3 target, float speed) override;
  // A step along the direction as given (its length scales the speed), then bounded;
  // false, with nothing changed, when locked or for a direction shorter than 0.01.
  bool MoveDirection(engine::Vec3 direction, float speed) override;

  // "speed", "lockFacingDirection", "lockMovement", "horizontalBound", "verticalBound",
  // "movementBound": {"xLow", "xHigh", "yLow", "yHigh"}, "static".
  static void ReadFields(SimpleMovementEngine& engine, engine::ComponentFields& fields);

private:
  void FaceGraphic(bool left);

  float speed_ = 0;
  bool lockFacingDirection_ = false;
  bool lockMovement_ = false;
  bool horizontalBound_ = true;
  bool verticalBound_ = true;
  framework::Bound2D movementBound_;
  bool isMoving_ = false;
  engine::Ref<engine::Transform> graphicTrans_;
  engine::Vec3 lastGoodPos_;
  float directionSign_ = 1;
  bool static_ = false;
  engine::Vec3 currentDirection_;
};

// Facing questions about any movement engine.
struct MovementEngineExtension {
  // True unless both face the same way.
  static bool IsInFrontOf(const IMovementEngine& engine, const IMovementEngine& target);
  // The unsigned angle in degrees between the facing direction and the way to `center` lies
  // within [angleMin, angleMax].
  static bool IsInAngleOf(const IMovementEngine& engine, engine::Vec3 center, float angleMin, float angleMax);
  // False when either is missing; else whether the engine is on the side its back would
  // show to the target.
  static bool IsBehindOf(const IMovementEngine* engine, const IMovementEngine* target);
};

} // namespace actors
