/*
 * Turns a list of points into a coloured band of triangles and hands it to the renderer as one
 * draw item. Points are brought into world space, widened by BuildTriangles and then projected to
 * the screen through a camera. WorldBounds uses the same triangles, so the bounds match what is
 * drawn. The component is a source of the current renderer while enabled.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
// Bounded so a script cannot make one line hold millions of points.
constexpr int kMaxPositions = 1 << 16;
// A mitre longer than this many half widths is cut back, as at a hairpin turn.
constexpr float kMiterLimit = 4.0f;

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// A quarter turn counter-clockwise, so the result points to the left of the direction.
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
} // namespace

LineRenderer::~LineRenderer() {
  // The renderer was given a bare pointer to this object, so it has to be withdrawn before the
  // object goes.
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void LineRenderer::OnEnable() {
  if (Renderer* renderer = Renderer::Current()) renderer->AddSource(this);
}

void LineRenderer::OnDisable() {
  if (Renderer* renderer = Renderer::Current()) renderer->RemoveSource(this);
}

void LineRenderer::SetPositionCount(int count) {
  if (count > kMaxPositions) {
    Log::Warning("A line renderer keeps at most " + std::to_string(kMaxPositions) + " positions");
    count = kMaxPositions;
  }
  // A negative count clears the line. Shrinking drops points from the end, and growing appends
  // default ones.
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("Line position index " + std::to_string(index) + " is out of bounds (count " +
               std::to_string(PositionCount()) + ")");
    return {};
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("Line position index " + std::to_string(index) + " is out of bounds (count " +
               std::to_string(PositionCount()) + ")");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) {
  positions_ = positions;
  // Too long a list is cut by SetPositionCount, which also logs the warning.
  if (positions_.size() > static_cast<std::size_t>(kMaxPositions)) SetPositionCount(kMaxPositions);
}

void LineRenderer::SetSortingLayerName(std::string_view name) {
  layerName_ = SortingLayers::NameOf(SortingLayers::IndexOf(name));
}

int LineRenderer::SortingLayerIndex() const {
  // The layer is kept by name and looked up on each call, falling back to the default layer when
  // the name is not found.
  return SortingLayers::Find(layerName_).value_or(SortingLayers::DefaultIndex());
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace_) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  // Only the points go through the matrix. The width is added later in world units, so the
  // transform's scale does not thicken the line.
  const Mat4& m = GetTransform()->LocalToWorldMatrix();
  for (Vec3 p : positions_)
    out.push_back(m.MultiplyPoint(p));
  return out;
}

void LineRenderer::BuildTriangles(std::vector<Vec3>& vertices, std::vector<Color>& colors,
                                  std::vector<int>& indices) const {
  const std::vector<Vec3> points = WorldPositions();
  const std::size_t n = points.size();
  if (n < 2) return;
  // Two points cannot enclose anything, so looping needs at least three.
  const bool closed = loop_ && n > 2;

  // Where each point lies along the line, 0 at the start and 1 at the end; by index when
  // the line has no length.
  std::vector<float> along(n, 0.0f);
  float total = 0;
  for (std::size_t i = 1; i < n; ++i) {
    // Only x and y count towards the length. Points at x 0, 3 and 4 get 0, 0.75 and 1. A loop's
    // closing segment is not included, so it blends from the end width and colour back to the
    // start ones.
    total += (points[i].xy() - points[i - 1].xy()).Length();
    along[i] = total;
  }
  for (std::size_t i = 0; i < n; ++i) {
    along[i] = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
  }

  // Direction of the segment leaving each point; a zero-length segment takes its
  // neighbour's, so repeated points do not twist the band.
  const std::size_t segments = closed ? n : n - 1;
  std::vector<Vec2> dir(segments);
  for (std::size_t i = 0; i < segments; ++i)
    dir[i] = (points[(i + 1) % n].xy() - points[i].xy()).Normalized();
  // Finding the first real direction up front gives repeated points at the start something to take
  // over. If all points coincide, the x axis is used.
  Vec2 last{1, 0};
  for (std::size_t i = 0; i < segments; ++i) {
    if (dir[i].SqrLength() > 0) {
      last = dir[i];
      break;
    }
  }
  for (std::size_t i = 0; i < segments; ++i) {
    if (dir[i].SqrLength() > 0)
      last = dir[i];
    else
      dir[i] = last;
  }

  // The output vectors may already hold vertices, so the new indices have to start after them.
  const std::size_t base = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float half = 0.5f * widthMultiplier_ * math::LerpUnclamped(startWidth_, endWidth_, along[i]);
    Vec2 normal;
    float reach = half;
    const bool hasIn = closed || i > 0;
    const bool hasOut = closed || i + 1 < n;
    // For the first point of a loop this index wraps to the closing segment. Adding segments
    // before subtracting 1 keeps the unsigned value from going below zero.
    const Vec2 nIn = hasIn ? Perp(dir[(i + segments - 1) % segments]) : Vec2{};
    const Vec2 nOut = hasOut ? Perp(dir[i % segments]) : Vec2{};
    if (hasIn && hasOut) {
      const Vec2 miter = (nIn + nOut).Normalized();
      // The cosine of half the turn. In a right-angle turn it is about 0.707, so the corner
      // reaches 1.414 half widths and the band keeps its width on both sides.
      const float cosHalf = Vec2::Dot(miter, nOut);
      // A cosine of 0.25 or less would reach 4 half widths or more. An exact reversal has no mitre
      // direction at all, as its normals cancel out. Both cases use the outgoing normal at plain
      // half width.
      if (miter.SqrLength() > 0 && cosHalf > 1.0f / kMiterLimit) {
        normal = miter;
        reach = half / cosHalf;
      } else {
        normal = nOut;
      }
    } else {
      normal = hasOut ? nOut : nIn;
    }
    const Vec3 offset{normal.x * reach, normal.y * reach, 0};
    // Each point yields two vertices, first the one on the normal's side and then the opposite
    // one. The index arithmetic below relies on this order.
    vertices.push_back(points[i] + offset);
    vertices.push_back(points[i] - offset);
    const Color c = Mix(startColor_, endColor_, along[i]);
    colors.push_back(c);
    colors.push_back(c);
  }
  for (std::size_t i = 0; i < segments; ++i) {
    const int a = static_cast<int>(base + 2 * i);
    const int b = static_cast<int>(base + 2 * ((i + 1) % n));
    // Two triangles per segment: with base 0 the first has a = 0 and b = 2, giving 0, 1, 3 and 0,
    // 3, 2. The modulo above joins a loop's last point to its first.
    indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

RectF LineRenderer::WorldBounds() const {
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  std::vector<int> indices;
  BuildTriangles(vertices, colors, indices);
  // Fewer than two points build no triangles. A single point then gives a box of zero size at that
  // point, and no points one at the transform.
  if (vertices.empty()) {
    const std::vector<Vec3> points = WorldPositions();
    if (points.empty()) {
      const Vec3 p = GetTransform()->Position();
      return {p.x, p.y, 0, 0};
    }
    for (Vec3 p : points)
      vertices.push_back(p);
  }
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec3 v : vertices) {
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
    maxX = std::max(maxX, v.x);
    maxY = std::max(maxY, v.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void LineRenderer::CollectDraws(std::vector<DrawItem>& out) {
  // Without a main camera nothing is drawn.
  if (Camera* camera = Camera::Main()) CollectDraws(*camera, out);
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const {
  if (!IsActiveAndEnabled() || positions_.size() < 2) return;
  std::vector<Vec3> vertices;
  std::vector<Color> colors;
  DrawItem item;
  // The indices go straight into the item. They stay valid because the vertices start out empty
  // and are copied below in the same order.
  BuildTriangles(vertices, colors, item.indices);
  if (item.indices.empty()) return;
  item.vertices.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    item.vertices.push_back({camera.WorldToScreenPoint(vertices[i]).xy(), {}, colors[i]});
  }
  static const int colorId = Material::PropertyToId("_Color");
  item.color = material_ ? material_->GetColor(colorId) : Color::White();
  item.pass = RenderPass::World;
  item.layer = SortingLayerIndex();
  item.order = order_;
  // The whole line sorts by the depth of its transform, not of its points, even when the points
  // are in world space.
  item.depth = camera.WorldToScreenPoint(GetTransform()->Position()).z;
  item.maskInteraction = maskInteraction_;
  out.push_back(std::move(item));
}

} // namespace engine
