/*
 * Cuts a draw item's geometry against the sprite mask quads and hands back what survives as a
 * triangle list. ApplySpriteMasks collects the outlines of the masks that reach the item, splits
 * the item into convex polygons, and clips those edge by edge, keeping either the part inside the
 * masks or the part outside them. Every cut is along a straight line, so convex pieces stay
 * convex, which the later cuts and the final fan of triangles rely on. No state is kept between
 * calls.
 */
#include "engine/render/MaskClipping.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Polygon = std::vector<DrawVertex>;

// Pieces thinner than this (in square pixels) are dropped as slivers of the cuts.
constexpr float kMinArea = 1e-4f;
// A bound on the pieces one item may be cut into, so many overlapping masks cannot
// flood a frame.
constexpr std::size_t kMaxPieces = 4096;

// Positive when p lies left of the direction a to b (y up), negative on the right, zero on the
// line. The size grows with the length of a-b, so only signs and ratios for the same edge mean
// anything.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one.
float SignedArea(const Polygon& poly) {
  float area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i].position, b = poly[(i + 1) % poly.size()].position;
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Accepts either winding, since a mesh triangle may come in turned either way. A NaN area fails
// the comparison and is dropped too.
bool Usable(const Polygon& poly) { return poly.size() >= 3 && std::fabs(SignedArea(poly)) > kMinArea; }

// Moves every attribute by the same t, so a vertex made on a cut edge keeps the texture point and
// colours that edge had there.
DrawVertex Mix(const DrawVertex& a, const DrawVertex& b, float t) {
  DrawVertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
  v.dark = {a.dark.r + (b.dark.r - a.dark.r) * t, a.dark.g + (b.dark.g - a.dark.g) * t,
            a.dark.b + (b.dark.b - a.dark.b) * t, a.dark.a + (b.dark.a - a.dark.a) * t};
  return v;
}

// The part of `poly` on one side of the line a->b: the left side (inside a
// counter-clockwise outline) when `keepLeft`, else the right side.
Polygon ClipSide(const Polygon& poly, Vec2 a, Vec2 b, bool keepLeft) {
  Polygon out;
  if (poly.empty()) return out;
  out.reserve(poly.size() + 2);
  const float sign = keepLeft ? 1.0f : -1.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const DrawVertex& p = poly[i];
    const DrawVertex& q = poly[(i + 1) % poly.size()];
    // Flipping the sign lets one test serve both sides. Points exactly on the line count as kept
    // either way, so the two halves of a cut share their edge without a gap.
    const float dp = Cross(a, b, p.position) * sign;
    const float dq = Cross(a, b, q.position) * sign;
    if (dp >= 0) out.push_back(p);
    // The edge crosses the line, and the distances give the place: dp = 3 and dq = -1 put the new
    // vertex at t = 3/4. One is negative and the other is not, so the divisor cannot be zero.
    if ((dp >= 0) != (dq >= 0)) out.push_back(Mix(p, q, dp / (dp - dq)));
  }
  return out;
}

struct Box {
  float minX, minY, maxX, maxY;
};

template <class Points> Box BoundsOf(const Points& points, Vec2 (*get)(const typename Points::value_type&)) {
  // Starts inside out, so the first point sets all four sides, and a box of no points overlaps
  // nothing.
  Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const auto& p : points) {
    const Vec2 v = get(p);
    box.minX = std::min(box.minX, v.x);
    box.minY = std::min(box.minY, v.y);
    box.maxX = std::max(box.maxX, v.x);
    box.maxY = std::max(box.maxY, v.y);
  }
  return box;
}

Vec2 VertexPosition(const DrawVertex& v) { return v.position; }
Vec2 Itself(const Vec2& v) { return v; }

bool Overlap(const Box& a, const Box& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// A mask outline turned counter-clockwise; empty when it covers nothing.
std::vector<Vec2> Outline(const MaskShape& mask) {
  std::vector<Vec2> outline(mask.corners.begin(), mask.corners.end());
  float area = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the area. Written as a negated comparison so that NaN corners also give an
  // empty outline.
  if (!(std::fabs(area) > kMinArea)) return {};
  // The clipping takes the left of each edge as inside, which holds only for a counter-clockwise
  // outline.
  if (area < 0) std::reverse(outline.begin(), outline.end());
  return outline;
}

// A convex outline is the overlap of the left sides of its edges, so clipping by each in turn
// leaves the shared part. The result may be empty or a sliver; the caller checks it with Usable.
Polygon Intersect(const Polygon& poly, const std::vector<Vec2>& outline) {
  if (!Overlap(BoundsOf(poly, VertexPosition), BoundsOf(outline, Itself))) return {};
  Polygon rest = poly;
  for (std::size_t i = 0; i < outline.size() && !rest.empty(); ++i) {
    rest = ClipSide(rest, outline[i], outline[(i + 1) % outline.size()], true);
  }
  return rest;
}

// `poly` less the outline, as convex pieces that do not overlap.
void Subtract(const Polygon& poly, const std::vector<Vec2>& outline, std::vector<Polygon>& out) {
  if (!Overlap(BoundsOf(poly, VertexPosition), BoundsOf(outline, Itself))) {
    out.push_back(poly);
    return;
  }
  // Each edge splits off what lies beyond it, and only the remainder goes on to the next edge, so
  // pieces cannot overlap. A 10x10 square less a 4x4 hole from (2,2) to (6,6) gives strips of
  // 10x2, 4x8, 6x4 and 2x4: 84 in all, which is 100 - 16. What is left after the last edge lies
  // under the mask and is discarded.
  Polygon rest = poly;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    Polygon outside = ClipSide(rest, a, b, false);
    if (Usable(outside)) out.push_back(std::move(outside));
    rest = ClipSide(rest, a, b, true);
    if (!Usable(rest)) return;
  }
}

void SubtractAll(std::vector<Polygon>& pieces, const std::vector<Vec2>& outline) {
  std::vector<Polygon> next;
  for (const Polygon& piece : pieces) {
    Subtract(piece, outline, next);
    // Tested after each piece, and a four-edged outline adds at most four, so the list ends at
    // 4100 or fewer. Pieces not yet reached are dropped.
    if (next.size() > kMaxPieces) break;
  }
  pieces = std::move(next);
}

std::vector<Polygon> PolygonsOf(const DrawItem& item) {
  std::vector<Polygon> polys;
  if (item.IsMesh()) {
    const int count = static_cast<int>(item.vertices.size());
    for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3) {
      const int a = item.indices[i], b = item.indices[i + 1], c = item.indices[i + 2];
      // A triangle that points outside the vertex list is skipped and the others are kept.
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      polys.push_back({item.vertices[a], item.vertices[b], item.vertices[c]});
    }
    return polys;
  }
  // Corners go bottom-left, bottom-right, top-right, top-left; texture rows run down.
  const RectF& uv = item.uv;
  const Vec2 uvs[4] = {
      {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
  // White vertices leave the colour to the item's own, which still multiplies them.
  Polygon quad;
  for (int i = 0; i < 4; ++i)
    quad.push_back({item.corners[i], uvs[i], Color::White()});
  polys.push_back(std::move(quad));
  return polys;
}

} // namespace

// The back bound is exclusive and the front bound inclusive, with the layer compared before the
// order. From back (0, 5) to front (0, 10), orders 6 to 10 in layer 0 are reached, but 5 and 11
// are not.
bool MaskReaches(const MaskShape& mask, int layer, int order) {
  if (!mask.customRange) return true;
  const bool aboveBack = layer > mask.backLayer || (layer == mask.backLayer && order > mask.backOrder);
  const bool upToFront = layer < mask.frontLayer || (layer == mask.frontLayer && order <= mask.frontOrder);
  return aboveBack && upToFront;
}

bool ApplySpriteMasks(DrawItem& item, const std::vector<MaskShape>& masks) {
  if (item.maskInteraction == SpriteMaskInteraction::None) return true;
  std::vector<std::vector<Vec2>> outlines;
  for (const MaskShape& mask : masks) {
    if (!MaskReaches(mask, item.layer, item.order)) continue;
    auto outline = Outline(mask);
    if (!outline.empty()) outlines.push_back(std::move(outline));
  }
  const bool inside = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
  // With no mask in reach, an inside-only item has nowhere to show, while an outside-only item is
  // drawn whole and stays as it was.
  if (outlines.empty()) return !inside;

  std::vector<Polygon> pieces;
  for (const Polygon& poly : PolygonsOf(item)) {
    if (inside) {
      // Each mask adds what the masks before it did not cover, so overlaps draw once.
      for (std::size_t i = 0; i < outlines.size() && pieces.size() <= kMaxPieces; ++i) {
        Polygon part = Intersect(poly, outlines[i]);
        if (!Usable(part)) continue;
        std::vector<Polygon> parts{std::move(part)};
        for (std::size_t j = 0; j < i && !parts.empty(); ++j)
          SubtractAll(parts, outlines[j]);
        for (Polygon& p : parts)
          pieces.push_back(std::move(p));
      }
    } else {
      std::vector<Polygon> parts{poly};
      for (std::size_t i = 0; i < outlines.size() && !parts.empty(); ++i)
        SubtractAll(parts, outlines[i]);
      for (Polygon& p : parts)
        pieces.push_back(std::move(p));
    }
    if (pieces.size() > kMaxPieces) break;
  }

  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  for (const Polygon& piece : pieces) {
    if (!Usable(piece)) continue;
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), piece.begin(), piece.end());
    const int n = static_cast<int>(piece.size());
    if (n == 3) {
      indices.insert(indices.end(), {base, base + 1, base + 2});
      continue;
    }
    // Fanned from its centre: SDL's software renderer reads two triangles that make an
    // upright rectangle as a copy of whole texture pixels, which would shift a piece cut
    // through the middle of a pixel.
    DrawVertex centre = piece[0];
    // A running mean: weights 1/2, 1/3, 1/4 give every corner an equal share. For x values 0, 4,
    // 4, 0 it goes 0, 2, 2.67, 2. The mean of a convex piece's corners lies inside it, so the fan
    // does not fold over.
    for (int k = 1; k < n; ++k)
      centre = Mix(centre, piece[static_cast<std::size_t>(k)], 1.0f / static_cast<float>(k + 1));
    const int c = static_cast<int>(vertices.size());
    vertices.push_back(centre);
    for (int k = 0; k < n; ++k) {
      indices.insert(indices.end(), {c, base + k, base + (k + 1) % n});
    }
  }
  // The item is changed only past this point, so a false result leaves its geometry untouched.
  if (indices.empty()) return false;
  item.vertices = std::move(vertices);
  item.indices = std::move(indices);
  return true;
}

} // namespace engine
