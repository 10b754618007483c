/*
 * Each move is one frame's step: the movement lock and a minimum distance are checked first, then
 * the current direction, the graphic's side and the position are set. MoveTo clamps the goal
 * before stepping, MoveDirection clamps the result. The direction sign is the facing that the
 * queries build on; it changes through SyncGraphicRotation and FlipFacingDirection, and the facing
 * lock stops both. Initialize has to run before a turn can show on the graphic.
 */
#include "actors/movement/SimpleMovementEngine.h"

#include <cmath>

#include "actors/core/Actor.h"
#include "actors/core/TemplateRecords.h"
#include "engine/core/Time.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

// The square of 0.01, since it is compared with squared lengths and so saves a root.
constexpr float kStillDistanceSqr = 0.0001f;

// Lands exactly on the target once it is in reach, so a step does not overshoot. Equal points
// return early, which also keeps the division from dividing by zero. From (0, 0, 0) to (3, 4, 0)
// with 2 allowed: 25 > 4, the distance is 5 and the result (1.2, 1.6, 0).
engine::Vec3 MoveTowards(engine::Vec3 current, engine::Vec3 target, float maxDistance) {
  const engine::Vec3 delta = target - current;
  const float sqr = delta.SqrLength();
  if (sqr == 0 || (maxDistance >= 0 && sqr <= maxDistance * maxDistance)) return target;
  const float distance = std::sqrt(sqr);
  return current + delta / distance * maxDistance;
}

// The angle between two vectors in degrees, 0 when either is too short to have one.
float Angle(engine::Vec3 from, engine::Vec3 to) {
  const float denominator = std::sqrt(from.SqrLength() * to.SqrLength());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
  const float cosine = engine::math::Clamp(engine::Vec3::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * engine::math::Rad2Deg;
}

} // namespace

// The moves raise the flag but do not clear it, so the caller has to report a stop here.
void SimpleMovementEngine::SetIsMoving(bool moving) {
  isMoving_ = moving;
  if (!moving) currentDirection_ = FacingDirection();
}

// Touching an edge counts as reaching it. Bound clamps to exactly the edge, so a strict comparison
// would miss an actor held there.
bool SimpleMovementEngine::ReachBoundLeft() const { return CurrentPosition().x <= movementBound_.XLow; }
bool SimpleMovementEngine::ReachBoundRight() const { return CurrentPosition().x >= movementBound_.XHigh; }
bool SimpleMovementEngine::ReachBoundTop() const { return CurrentPosition().y >= movementBound_.YHigh; }
bool SimpleMovementEngine::ReachBoundBottom() const { return CurrentPosition().y <= movementBound_.YLow; }
bool SimpleMovementEngine::ReachBound() const {
  return ReachBoundBottom() || ReachBoundLeft() || ReachBoundRight() || ReachBoundTop();
}

engine::Vec3 SimpleMovementEngine::CurrentPosition() const { return GetTransform()->Position(); }

void SimpleMovementEngine::Initialize(Actor& actor) {
  graphicTrans_ = actor.GraphicTransform();
  // Needs the graphic taken above. Under the facing lock it does nothing, and the graphic keeps
  // the rotation it came with.
  SyncGraphicRotation({1, 0, 0});
}

void SimpleMovementEngine::Teleport(engine::Vec3 position) { GetTransform()->SetPosition(position); }

void SimpleMovementEngine::FaceGraphic(bool left) {
  if (engine::Transform* graphic = graphicTrans_.Get()) {
    graphic->SetLocalRotation(left ? engine::Quat::Euler(0, 180, 0) : engine::Quat::Identity());
  }
}

void SimpleMovementEngine::SyncGraphicRotation(engine::Vec3 direction) {
  if (lockFacingDirection_) return;
  // Kept as given, not normalised: LookAt passes the whole way to its target. For the side, an x
  // of 0 counts as right.
  currentDirection_ = direction;
  directionSign_ = direction.x < 0 ? -1.0f : 1.0f;
  FaceGraphic(direction.x < 0);
}

void SimpleMovementEngine::FlipFacingDirection() {
  if (lockFacingDirection_) return;
  // Read before the sign changes: an actor that faced right must now face left. The current
  // direction stays as it was.
  const bool wasRight = directionSign_ > 0;
  directionSign_ = -directionSign_;
  FaceGraphic(wasRight);
}

void SimpleMovementEngine::LookAt(engine::Vec3 target) {
  if (lockFacingDirection_) return;
  SyncGraphicRotation(target - GetTransform()->Position());
}

engine::Vec3 SimpleMovementEngine::Bound(engine::Vec3 position) {
  if (horizontalBound_) position.x = engine::math::Clamp(position.x, movementBound_.XLow, movementBound_.XHigh);
  if (verticalBound_) position.y = engine::math::Clamp(position.y, movementBound_.YLow, movementBound_.YHigh);
  return position;
}

void SimpleMovementEngine::Bound() {
  engine::Transform* transform = GetTransform();
  transform->SetPosition(Bound(transform->Position()));
}

void SimpleMovementEngine::CopyState(IMovementEngine& other) {
  lockMovement_ = other.LockMovement();
  speed_ = other.Speed();
}

bool SimpleMovementEngine::MoveTo(engine::Vec3 target, float speed) {
  if (lockMovement_) return false;
  engine::Transform* transform = GetTransform();
  const engine::Vec3 position = transform->Position();
  if ((target - position).SqrLength() <= kStillDistanceSqr) return false;
  isMoving_ = true;
  // With both bounds on, a step from inside the rectangle toward a clamped goal stays inside, so
  // no clamp is needed after the move.
  const engine::Vec3 bounded = Bound(target);
  lastGoodPos_ = position;
  const engine::Vec3 next =
      MoveTowards(position, engine::Vec3(bounded.x, bounded.y, 0), speed * engine::Time::DeltaTime());
  // Set here as well, because SyncGraphicRotation returns early under the facing lock and would
  // leave the old direction.
  currentDirection_ = (next - lastGoodPos_).Normalized();
  SyncGraphicRotation(currentDirection_);
  transform->SetPosition(next);
  return true;
}

bool SimpleMovementEngine::MoveDirection(engine::Vec3 direction, float speed) {
  if (lockMovement_) return false;
  if (direction.SqrLength() <= kStillDistanceSqr) return false;
  isMoving_ = true;
  currentDirection_ = engine::Vec3(direction.x, direction.y, 0).Normalized();
  SyncGraphicRotation(currentDirection_);
  engine::Transform* transform = GetTransform();
  lastGoodPos_ = transform->Position();
  // The direction's own length counts: (0.5, 0, 0) at speed 4 over 0.02 s moves 0.04. The
  // position's z is kept, where MoveTo draws it to 0.
  transform->SetPosition(lastGoodPos_ +
                         engine::Vec3(direction.x, direction.y, 0) * (speed * engine::Time::DeltaTime()));
  Bound();
  return true;
}

void SimpleMovementEngine::ReadFields(SimpleMovementEngine& engine, engine::ComponentFields& fields) {
  fields.Read("speed", engine.speed_);
  fields.Read("lockFacingDirection", engine.lockFacingDirection_);
  fields.Read("lockMovement", engine.lockMovement_);
  fields.Read("horizontalBound", engine.horizontalBound_);
  fields.Read("verticalBound", engine.verticalBound_);
  fields.Read("static", engine.static_);
  ReadRecord(fields, "movementBound", [&](engine::ComponentFields& r) {
    r.Read("xLow", engine.movementBound_.XLow);
    r.Read("xHigh", engine.movementBound_.XHigh);
    r.Read("yLow", engine.movementBound_.YLow);
    r.Read("yHigh", engine.movementBound_.YHigh);
  });
}

bool MovementEngineExtension::IsInFrontOf(const IMovementEngine& engine, const IMovementEngine& target) {
  // Facings alone are compared, not positions: (1, 0, 0) with (-1, 0, 0) gives -1, so true.
  return !engine::math::Approximately(engine::Vec3::Dot(engine.FacingDirection(), target.FacingDirection()), 1);
}

bool MovementEngineExtension::IsInAngleOf(const IMovementEngine& engine, engine::Vec3 center, float angleMin,
                                          float angleMax) {
  // Facing right with the center 3 to the right and 3 above gives 45. A center at the engine's own
  // position gives 0.
  const float angle = Angle(engine.FacingDirection(), center - engine.CurrentPosition());
  return angle >= angleMin && angle <= angleMax;
}

bool MovementEngineExtension::IsBehindOf(const IMovementEngine* engine, const IMovementEngine* target) {
  if (!engine || !target) return false;
  // Facing right at x = 5 with the target at x = 3 is behind. Equal x counts as behind for either
  // facing.
  if (engine->DirectionSign() > 0) return engine->CurrentPosition().x >= target->CurrentPosition().x;
  return engine->CurrentPosition().x <= target->CurrentPosition().x;
}

} // namespace actors
