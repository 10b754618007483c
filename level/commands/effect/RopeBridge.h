#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace level::commands {

// One point of the rope: where it is and where it was one physics step earlier.
struct RopeSegment {
  explicit RopeSegment(engine::Vec2 pos) : posNow(pos), posOld(pos) {}
  engine::Vec2 posNow;
  engine::Vec2 posOld;
};

// A rope of point segments hung between two transforms: a Verlet step with gravity at
// every physics step, drawn by the line renderer of its object every frame and followed
// by its edge collider. Both take the points in their local space, so the object is meant
// to stay at the world origin without rotation or scale. Idle until Initialization.
//
// Template fields: "ropeSegLen" (rest distance between segments), "lineWidth" and
// "edgeCollider2D" (the object carrying the edge collider, "" for its own object; list the
// component after that collider).
class RopeBridge : public engine::Component {
public:
  static constexpr float kDefaultSegmentSpacing = 0.2f;
  static constexpr int kConstraintPasses = 50;

  // Lets templates name the component "RopeBridge". Safe to call again.
  static void Register();

  // Pins the rope between the two transforms and hangs it straight down from the start.
  // A count below 1 leaves the rope idle.
  void Initialization(engine::Transform* startPoint, engine::Transform* endPoint, engine::Color color,
                      std::int32_t segmentLength);
  void DrawRope();
  void Simulate();
  void ApplyConstraint();

  bool Initialized() const { return initialized_; }
  const std::vector<RopeSegment>& Segments() const { return ropeSegments_; }
  engine::Transform* StartPoint() const { return startPoint_.Get(); }
  engine::Transform* EndPoint() const { return endPoint_.Get(); }
  std::int32_t SegmentLength() const { return segmentLength_; }
  float RopeSegLen() const { return ropeSegLen_; }
  void SetRopeSegLen(float length) { ropeSegLen_ = length; }
  float LineWidth() const { return lineWidth_; }
  void SetLineWidth(float width) { lineWidth_ = width; }
  engine::EdgeCollider2D* EdgeCollider() const { return edgeCollider2D_.Get(); }
  void SetEdgeCollider(engine::EdgeCollider2D* collider) { edgeCollider2D_ = collider; }
  engine::LineRenderer* Line() const { return lineRenderer_.Get(); }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { DrawRope(); }

private:
  engine::Ref<engine::Transform> startPoint_;
  engine::Ref<engine::Transform> endPoint_;
  engine::Ref<engine::LineRenderer> lineRenderer_;
  std::vector<RopeSegment> ropeSegments_;
  float ropeSegLen_ = kDefaultSegmentSpacing;
  std::int32_t segmentLength_ = 25;
  float lineWidth_ = 0.01f;
  engine::Ref<engine::EdgeCollider2D> edgeCollider2D_;
  bool initialized_ = false;
  engine::Subscription physicsStep_;
};

// The component types of the effect commands that templates may name.
void RegisterEffectComponents();

} // namespace level::commands
