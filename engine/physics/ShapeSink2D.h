#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The x, y part of a world matrix (depth is dropped).
  static Affine2D FromMatrix(const Mat4& m);
  // A rigid pose: rotation by `radians` counter-clockwise, then translation.
  static Affine2D Pose(Vec2 position, float radians);
  Affine2D operator*(const Affine2D& o) const;
  // Inverse of a rigid pose (rotation and translation only).
  Affine2D InverseRigid() const;
  // How much the map stretches lengths at most along its axes.
  float MaxAxisScale() const;
  // Equal within a small tolerance, so float noise from syncing does not count as a change.
  bool Near(const Affine2D& o) const;
  bool Finite() const;
};

// Collects a collider's shapes in its body's space, dropping the pieces that would be degenerate
// there (points too close together, no area, zero radius), which the solver cannot take.
class ShapeSink2D {
public:
  enum class Kind { Polygon, Circle, Edge };
  struct Shape {
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points; // polygon corners, edge ends, or the circle centre
    float radius = 0;
  };

  // Closer points are merged: the solver refuses nearly coincident corners and zero-length edges.
  static constexpr float kMinPointDistance = 0.005f;
  static constexpr float kMinArea = 1e-6f;
  static constexpr float kMinRadius = 1e-4f;
  static constexpr int kMaxPolygonVertices = 8;

  explicit ShapeSink2D(const Affine2D& toBody) : toBody_(toBody) {}

  const Affine2D& ToBody() const { return toBody_; }

  // A convex outline in collider space; larger outlines are split first.
  void AddConvex(const std::vector<Vec2>& points);
  void AddCircle(Vec2 center, float radius);
  // An open polyline, one two-sided edge per segment.
  void AddEdges(const std::vector<Vec2>& points);

  const std::vector<Shape>& Shapes() const { return shapes_; }
  // Pieces that were dropped as degenerate.
  int Dropped() const { return dropped_; }

private:
  Affine2D toBody_;
  std::vector<Shape> shapes_;
  int dropped_ = 0;
};

} // namespace engine
