/*
 * Simulates a rope as a chain of points and feeds the result to a line renderer and an edge
 * collider. Initialization fills the chain and opens the gate that Simulate, ApplyConstraint and
 * DrawRope check, so they do nothing before it. While the component is enabled, the physics event
 * calls Simulate, which moves the points and then pulls them back to their spacing with repeated
 * ApplyConstraint passes. DrawRope only reads the resulting positions, once per frame.
 */
#include "level/commands/effect/RopeBridge.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/templates/ComponentRegistry.h"

namespace level::commands {
namespace {

engine::Vec2 WorldXY(const engine::Transform* transform) { return transform->Position().xy(); }

} // namespace

void RopeBridge::Register() {
  // A second registration would replace the first with a warning.
  if (engine::ComponentRegistry::Global().Contains("RopeBridge")) return;
  engine::RegisterComponent<RopeBridge>("RopeBridge", [](RopeBridge& rope, engine::ComponentFields& fields) {
    fields.Read("ropeSegLen", rope.ropeSegLen_);
    fields.Read("lineWidth", rope.lineWidth_);
    engine::Ref<engine::GameObject> holder;
    if (fields.Read("edgeCollider2D", holder)) {
      engine::GameObject* object = holder.Get();
      auto* edge = object ? object->GetComponent<engine::EdgeCollider2D>() : nullptr;
      if (edge == nullptr) fields.Warn("\"edgeCollider2D\" names no object with an edge collider");
      // A failed lookup still stores null, so the rope then runs without a collider.
      rope.edgeCollider2D_ = edge;
    }
  });
}

void RegisterEffectComponents() { RopeBridge::Register(); }

// The handler captures this, so the subscription must end in OnDisable. With no current physics
// world nothing is subscribed, and the points stay still until a later enable finds one.
void RopeBridge::OnEnable() {
  if (engine::Physics2D* physics = engine::Physics2D::Current())
    physicsStep_ = physics->BeforeStep.Subscribe([this](float) { Simulate(); });
}

void RopeBridge::OnDisable() { physicsStep_.Reset(); }

void RopeBridge::Initialization(engine::Transform* startPoint, engine::Transform* endPoint, engine::Color color,
                                std::int32_t segmentLength) {
  // Closing the gate and emptying the chain first means a rejected call also stops a rope that was
  // running.
  initialized_ = false;
  ropeSegments_.clear();
  startPoint_ = startPoint;
  endPoint_ = endPoint;
  segmentLength_ = segmentLength;
  lineRenderer_ = GetComponent<engine::LineRenderer>();
  if (engine::LineRenderer* line = lineRenderer_.Get()) {
    line->SetStartColor(color);
    line->SetEndColor(color);
    line->SetUseWorldSpace(false);
  }
  if (startPoint == nullptr || endPoint == nullptr || segmentLength < 1) {
    engine::Log::Error("RopeBridge: needs both ends and at least one segment (got " + std::to_string(segmentLength) +
                       ")");
    return;
  }
  engine::Vec2 point = WorldXY(startPoint);
  ropeSegments_.reserve(static_cast<std::size_t>(segmentLength));
  for (std::int32_t i = 0; i < segmentLength; ++i) {
    // Both positions of a new segment are equal, so it starts at rest. With the start at y 5,
    // spacing 0.2 and three segments, the heights are 5, 4.8 and 4.6.
    ropeSegments_.emplace_back(point);
    point.y -= ropeSegLen_;
  }
  initialized_ = true;
}

void RopeBridge::Simulate() {
  if (!initialized_) return;
  // The gravity term is the step length itself, not its square.
  const engine::Vec2 gravity{0, -1};
  const float step = engine::Time::FixedDeltaTime();
  // Segment 0 is skipped because ApplyConstraint pins it to the start.
  for (std::size_t i = 1; i < ropeSegments_.size(); ++i) {
    RopeSegment& segment = ropeSegments_[i];
    // Velocity is the last step's displacement, constraint corrections included. With a step of
    // 0.02, y going from 1.01 to 1.00 gives -0.01, gravity adds -0.02, and the new y is 0.97.
    const engine::Vec2 velocity = segment.posNow - segment.posOld;
    segment.posOld = segment.posNow;
    segment.posNow += velocity + gravity * step;
  }
  // Correcting one link disturbs its neighbours, so the passes repeat to bring the whole chain
  // close to its spacing.
  for (int pass = 0; pass < kConstraintPasses; ++pass)
    ApplyConstraint();
}

void RopeBridge::ApplyConstraint() {
  if (!initialized_) return;
  // An end whose object went away leaves its segment where it last was.
  if (const engine::Transform* start = startPoint_.Get()) ropeSegments_.front().posNow = WorldXY(start);
  if (const engine::Transform* end = endPoint_.Get()) ropeSegments_.back().posNow = WorldXY(end);
  for (std::size_t i = 0; i + 1 < ropeSegments_.size(); ++i) {
    RopeSegment& first = ropeSegments_[i];
    RopeSegment& second = ropeSegments_[i + 1];
    const float distance = (first.posNow - second.posNow).Length();
    const float error = std::fabs(distance - ropeSegLen_);
    engine::Vec2 direction{};
    if (distance > ropeSegLen_)
      direction = (first.posNow - second.posNow).Normalized();
    else if (distance < ropeSegLen_)
      direction = (second.posNow - first.posNow).Normalized();
    // The change moves the second point towards the first when the link is too long and away when
    // too short; at the exact length it is zero. For spacing 0.2 and points at y 0 and -0.3, it is
    // 0.1 upwards.
    const engine::Vec2 change = direction * error;
    // The first link puts the whole correction on its second point, as the first is pinned: -0.3
    // becomes -0.2. Other links split it, giving -0.05 and -0.25.
    if (i == 0) {
      second.posNow += change;
    } else {
      first.posNow -= change * 0.5f;
      second.posNow += change * 0.5f;
    }
  }
}

void RopeBridge::DrawRope() {
  if (!initialized_) return;
  engine::LineRenderer* line = lineRenderer_.Get();
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec2> points;
  positions.reserve(ropeSegments_.size());
  points.reserve(ropeSegments_.size());
  for (const RopeSegment& segment : ropeSegments_) {
    positions.emplace_back(segment.posNow.x, segment.posNow.y, 0.0f);
    points.push_back(segment.posNow);
  }
  if (line != nullptr) {
    // Widths are sent on every draw, so a SetLineWidth call shows at the next one.
    line->SetStartWidth(lineWidth_);
    line->SetEndWidth(lineWidth_);
    line->SetPositionCount(static_cast<int>(positions.size()));
    line->SetPositions(positions);
  }
  if (engine::EdgeCollider2D* edge = edgeCollider2D_.Get()) {
    // A one-point rope has no edge: keep no stale line standing in for it.
    const bool hasEdge = points.size() >= 2 && edge->SetPoints(points);
    // Points refused by SetPoints also switch the collider off; a later accepted set switches it
    // on again.
    if (edge->Enabled() != hasEdge) edge->SetEnabled(hasEdge);
  }
}

} // namespace level::commands
