/*
 * Cuts an outline into convex pieces that respect a vertex limit. DecomposePolygon cleans the
 * points, then works on lists of indices into them, turned counter-clockwise because the later
 * steps read a positive cross product as a left turn. A simple convex outline is kept whole or
 * fanned by FanSplit; others go through EarClip and then MergeConvex. Indices become points again
 * only at the end, which lets Join find shared edges by comparing integers.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

using Index = std::vector<int>;

constexpr float kSameDistance = 1e-6f;
// Sine of the turn below which a corner counts as straight.
constexpr float kStraight = 1e-6f;

// Twice the signed area of triangle abc, positive for a left turn at b: (0, 0), (1, 0), (1, 1)
// gives 1 * 1 - 0 * 0 = 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

// Turn at b relative to the edge lengths: about the sine of the angle.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
  const float l = Vec2::Distance(a, b) * Vec2::Distance(b, c);
  // A zero-length edge yields 0 instead of a division by zero, so DropStraight treats such a
  // corner as straight and removes it.
  return l > 0 ? Cross(a, b, c) / l : 0.0f;
}

// Shoelace sum whose sign tells the winding. The unit square taken counter-clockwise from (0, 0)
// gives 0 + 1 + 1 + 0 = 2.
float TwiceArea(const std::vector<Vec2>& p, const Index& idx) {
  float sum = 0;
  for (std::size_t i = 0; i < idx.size(); ++i) {
    const Vec2 a = p[idx[i]];
    const Vec2 b = p[idx[(i + 1) % idx.size()]];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// Drops straight corners and spikes (a turn straight back) until none is left.
void DropStraight(const std::vector<Vec2>& p, Index& idx) {
  // Removing a corner changes the turn at its neighbours, including one already passed, so passes
  // repeat until one removes nothing.
  bool changed = true;
  while (changed && idx.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < idx.size() && idx.size() >= 3; ++i) {
      const std::size_t n = idx.size();
      const Vec2 a = p[idx[(i + n - 1) % n]];
      const Vec2 b = p[idx[i]];
      const Vec2 c = p[idx[(i + 1) % n]];
      if (std::fabs(Turn(a, b, c)) <= kStraight) {
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Looks at the same slot again, which now holds the next corner. At i = 0 the unsigned
        // index wraps and the loop's ++i brings it back to 0.
        --i;
      }
    }
  }
}

// Expects counter-clockwise order and checks single corners only; straight ones pass within the
// tolerance.
bool IsConvex(const std::vector<Vec2>& p, const Index& idx) {
  const std::size_t n = idx.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Turn(p[idx[(i + n - 1) % n]], p[idx[i]], p[idx[(i + 1) % n]]) < -kStraight) return false;
  }
  return true;
}

// Left turns everywhere and one full turn in total: a simple convex outline (a star drawn in
// one stroke also turns left everywhere, but twice around).
bool IsSimpleConvex(const std::vector<Vec2>& p, const Index& idx) {
  if (!IsConvex(p, idx)) return false;
  const std::size_t n = idx.size();
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = p[idx[(i + n - 1) % n]];
    const Vec2 b = p[idx[i]];
    const Vec2 c = p[idx[(i + 1) % n]];
    const Vec2 u = b - a;
    const Vec2 v = c - b;
    // Adds the signed turn in radians: a square gives four times pi / 2, which is 2 pi, while a
    // five-pointed star reaches 4 pi and is refused.
    total += std::atan2(u.x * v.y - u.y * v.x, Vec2::Dot(u, v));
  }
  return std::fabs(total - 2 * 3.14159265358979) < 1e-3;
}

bool Inside(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
  // Points on an edge count as inside: a corner touching the cut makes it unsafe.
  const float eps = -1e-7f;
  return Cross(a, b, q) >= eps && Cross(b, c, q) >= eps && Cross(c, a, q) >= eps;
}

bool Same(Vec2 a, Vec2 b) { return Vec2::Distance(a, b) < kSameDistance; }

// Takes idx by value because it erases corners as it cuts. Each round removes one corner, so n
// corners give at most n - 2 triangles.
std::vector<Index> EarClip(const std::vector<Vec2>& p, Index idx, bool& selfIntersecting) {
  std::vector<Index> triangles;
  // Slivers are dropped, and clockwise triangles from forced cuts are flipped, because Join relies
  // on counter-clockwise pieces.
  auto emit = [&](int a, int b, int c) {
    const float twice = Cross(p[a], p[b], p[c]);
    if (std::fabs(twice) < 1e-12f) return;
    if (twice > 0) {
      triangles.push_back({a, b, c});
    } else {
      triangles.push_back({a, c, b});
    }
  };
  while (idx.size() > 3) {
    const std::size_t n = idx.size();
    std::ptrdiff_t ear = -1;
    for (std::size_t i = 0; i < n && ear < 0; ++i) {
      const int a = idx[(i + n - 1) % n];
      const int b = idx[i];
      const int c = idx[(i + 1) % n];
      if (Turn(p[a], p[b], p[c]) <= kStraight) continue;
      bool blocked = false;
      for (int j : idx) {
        if (j == a || j == b || j == c) continue;
        // A different corner at the same position as one of the triangle's would count as inside
        // and block the ear, for example where an outline touches itself at a point.
        if (Same(p[j], p[a]) || Same(p[j], p[b]) || Same(p[j], p[c])) continue;
        if (Inside(p[j], p[a], p[b], p[c])) {
          blocked = true;
          break;
        }
      }
      if (!blocked) ear = static_cast<std::ptrdiff_t>(i);
    }
    if (ear < 0) {
      // No clean ear: the outline crosses itself. Cut the sharpest left turn (or any corner) so
      // the loop still ends.
      selfIntersecting = true;
      float best = -1e30f;
      for (std::size_t i = 0; i < n; ++i) {
        const float turn = Turn(p[idx[(i + n - 1) % n]], p[idx[i]], p[idx[(i + 1) % n]]);
        if (turn > best) {
          best = turn;
          ear = static_cast<std::ptrdiff_t>(i);
        }
      }
    }
    const std::size_t i = static_cast<std::size_t>(ear);
    emit(idx[(i + n - 1) % n], idx[i], idx[(i + 1) % n]);
    idx.erase(idx.begin() + ear);
  }
  if (idx.size() == 3) emit(idx[0], idx[1], idx[2]);
  return triangles;
}

// Joins two counter-clockwise pieces along their shared edge; empty when they share none.
Index Join(const Index& a, const Index& b) {
  const std::size_t na = a.size();
  const std::size_t nb = b.size();
  for (std::size_t i = 0; i < na; ++i) {
    const int u = a[i];
    const int v = a[(i + 1) % na];
    for (std::size_t j = 0; j < nb; ++j) {
      // Two counter-clockwise neighbours run along their shared edge in opposite directions, hence
      // v before u. {0, 1, 2} and {0, 2, 3} share the edge between 2 and 0 and join to {0, 1, 2,
      // 3}.
      if (b[j] != v || b[(j + 1) % nb] != u) continue;
      Index joined;
      joined.reserve(na + nb - 2);
      for (std::size_t k = 0; k < na; ++k)
        joined.push_back(a[(i + 1 + k) % na]); // v ... u
      for (std::size_t k = 2; k < nb; ++k)
        joined.push_back(b[(j + k) % nb]); // after u, up to before v
      return joined;
    }
  }
  return {};
}

// Greedy: it takes the first pair whose union fits, then scans from the start again, since the
// larger piece may fit a partner that failed before. Each merge removes one piece, so the loop
// ends.
void MergeConvex(const std::vector<Vec2>& p, std::vector<Index>& pieces, int maxVertices) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        Index joined = Join(pieces[i], pieces[j]);
        if (joined.empty()) continue;
        // The ends of the removed edge may now be straight corners; dropping them before the size
        // test keeps them from using up the vertex limit.
        DropStraight(p, joined);
        if (joined.size() < 3 || static_cast<int>(joined.size()) > maxVertices || !IsConvex(p, joined)) continue;
        pieces[i] = std::move(joined);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
}

// Needs a convex outline, since each piece fans out from corner 0. Ten corners with a limit of 8
// give 0 to 7, then 0, 7, 8, 9; corner 7 is repeated so that the pieces meet along the cut.
std::vector<Index> FanSplit(const Index& idx, int maxVertices) {
  std::vector<Index> pieces;
  const std::size_t n = idx.size();
  std::size_t k = 1;
  while (k + 1 < n) {
    const std::size_t end = std::min(k + static_cast<std::size_t>(maxVertices) - 2, n - 1);
    Index piece{idx[0]};
    for (std::size_t i = k; i <= end; ++i)
      piece.push_back(idx[i]);
    pieces.push_back(std::move(piece));
    k = end;
  }
  return pieces;
}

} // namespace

PolygonDecomposition DecomposePolygon(const std::vector<Vec2>& outline, int maxVertices) {
  PolygonDecomposition out;
  // With a limit below 3, FanSplit's `end` would not move past `k` and its loop would never
  // finish.
  maxVertices = std::max(maxVertices, 3);
  std::vector<Vec2> p;
  p.reserve(outline.size());
  for (Vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
      out.degenerate = true;
      return out;
    }
    if (!p.empty() && Same(p.back(), v)) continue;
    p.push_back(v);
  }
  // An outline may repeat its first point to close itself; the loop above compares neighbours only
  // and does not catch that.
  while (p.size() > 1 && Same(p.front(), p.back()))
    p.pop_back();

  Index idx(p.size());
  for (std::size_t i = 0; i < p.size(); ++i)
    idx[i] = static_cast<int>(i);
  DropStraight(p, idx);
  const float area = idx.size() >= 3 ? TwiceArea(p, idx) : 0.0f;
  // Signed areas can cancel, so a bow-tie with two equal lobes also ends here as degenerate.
  if (idx.size() < 3 || std::fabs(area) < 1e-12f) {
    out.degenerate = true;
    return out;
  }
  if (area < 0) std::reverse(idx.begin(), idx.end());

  std::vector<Index> pieces;
  if (IsSimpleConvex(p, idx)) {
    if (static_cast<int>(idx.size()) <= maxVertices) {
      pieces.push_back(idx);
    } else {
      pieces = FanSplit(idx, maxVertices);
    }
  } else {
    pieces = EarClip(p, idx, out.selfIntersecting);
    MergeConvex(p, pieces, maxVertices);
  }
  for (const Index& piece : pieces) {
    std::vector<Vec2> points;
    points.reserve(piece.size());
    for (int i : piece)
      points.push_back(p[i]);
    out.pieces.push_back(std::move(points));
  }
  // EarClip may have discarded all its triangles as too thin.
  if (out.pieces.empty()) out.degenerate = true;
  return out;
}

} // namespace engine
