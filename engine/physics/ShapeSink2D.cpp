/*
 * Turns collider outlines into shapes in the body's space that the solver can accept. Each Add
 * method maps its input through toBody_ first and applies the size limits afterwards, so a shape
 * that is fine in collider space can still be dropped once scaled down. What survives is appended
 * to shapes_, and a rejected piece only raises dropped_. Affine2D supplies the maps and their
 * comparison.
 */
#include "engine/physics/ShapeSink2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PolygonDecomposition.h"

namespace engine {
namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool CloseTo(float x, float y) {
  // The tolerance is about 1e-5 near zero and grows with the values: around 100 it is about 0.001.
  // NaN never compares as close.
  const float scale = 1.0f + std::fmax(std::fabs(x), std::fabs(y));
  return std::fabs(x - y) <= 1e-5f * scale;
}

// The shoelace sum: positive for counter-clockwise corners, negative for clockwise, 2 for a unit
// square.
float TwiceArea(const std::vector<Vec2>& points) {
  float sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = points[i];
    const Vec2 q = points[(i + 1) % points.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

} // namespace

Affine2D Affine2D::FromMatrix(const Mat4& m) {
  return {m.At(0, 0), m.At(1, 0), m.At(0, 1), m.At(1, 1), m.At(0, 3), m.At(1, 3)};
}

Affine2D Affine2D::Pose(Vec2 position, float radians) {
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  return {cs, sn, -sn, cs, position.x, position.y};
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
  // The right-hand map is applied first, then this one.
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The inverse of a rotation is its transpose, so b and c swap places. With any scale in the map
// the result would be wrong.
Affine2D Affine2D::InverseRigid() const { return {a, c, b, d, -(a * tx + b * ty), -(c * tx + d * ty)}; }

float Affine2D::MaxAxisScale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }

bool Affine2D::Near(const Affine2D& o) const {
  return CloseTo(a, o.a) && CloseTo(b, o.b) && CloseTo(c, o.c) && CloseTo(d, o.d) && CloseTo(tx, o.tx) &&
         CloseTo(ty, o.ty);
}

bool Affine2D::Finite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty);
}

void ShapeSink2D::AddConvex(const std::vector<Vec2>& points) {
  std::vector<Vec2> mapped;
  mapped.reserve(points.size());
  for (Vec2 p : points) {
    const Vec2 q = toBody_.Apply(p);
    // One unusable corner drops the whole outline, since leaving it out would change the shape.
    if (!Finite(q)) {
      ++dropped_;
      return;
    }
    // Merge corners that the solver would see as one.
    const bool close = std::any_of(mapped.begin(), mapped.end(),
                                   [q](Vec2 kept) { return Vec2::Distance(kept, q) < kMinPointDistance; });
    if (!close) mapped.push_back(q);
  }
  // A mirroring map flips the winding and with it the sign of the area, hence the absolute value.
  if (mapped.size() < 3 || std::fabs(TwiceArea(mapped)) * 0.5f < kMinArea) {
    ++dropped_;
    return;
  }
  if (static_cast<int>(mapped.size()) > kMaxPolygonVertices) {
    // Convex already, so the split only has to respect the vertex limit.
    for (auto& piece : DecomposePolygon(mapped, kMaxPolygonVertices).pieces) {
      shapes_.push_back({Kind::Polygon, std::move(piece), 0});
    }
    return;
  }
  shapes_.push_back({Kind::Polygon, std::move(mapped), 0});
}

void ShapeSink2D::AddCircle(Vec2 center, float radius) {
  const Vec2 c = toBody_.Apply(center);
  // A circle stays a circle under uneven scale and takes the larger one: radius 1 scaled by 2 and
  // 3 becomes 3.
  const float r = std::fabs(radius) * toBody_.MaxAxisScale();
  if (!Finite(c) || !std::isfinite(r) || r < kMinRadius) {
    ++dropped_;
    return;
  }
  shapes_.push_back({Kind::Circle, {c}, r});
}

void ShapeSink2D::AddEdges(const std::vector<Vec2>& points) {
  std::vector<Vec2> kept;
  kept.reserve(points.size());
  for (Vec2 p : points) {
    const Vec2 q = toBody_.Apply(p);
    if (!Finite(q)) continue;
    // Only the previous kept point is compared, so a polyline may return to its start and close
    // itself.
    if (!kept.empty() && Vec2::Distance(kept.back(), q) < kMinPointDistance) continue;
    kept.push_back(q);
  }
  if (kept.size() < 2) {
    ++dropped_;
    return;
  }
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    shapes_.push_back({Kind::Edge, {kept[i], kept[i + 1]}, 0});
  }
}

} // namespace engine
