/*
 * Turns the posed skeleton beside this component into draw items for the renderer it registers
 * with while enabled. CollectDraws builds the mesh in local space, maps its vertices to screen
 * pixels and cuts the parts into runs of one texture. The public getters look up the first
 * material and pass it to private overloads, which the drawing calls directly after a single
 * lookup. MeshVertices, WorldBounds and CollectDraws all overwrite the same mutable mesh, so even
 * these const calls must not overlap on one object.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine::skeleton {
namespace {
// The name is turned into an id on the first call and the static keeps it; the helpers below work
// the same way.
int ColorId() {
  static const int id = Material::PropertyToId("_Color");
  return id;
}
int TintBlackId() {
  static const int id = Material::PropertyToId("_TintBlack");
  return id;
}
int FlashAmountId() {
  static const int id = Material::PropertyToId("_FlashAmount");
  return id;
}
int FlashColorId() {
  static const int id = Material::PropertyToId("_FlashColor");
  return id;
}
int StencilCompId() {
  static const int id = Material::PropertyToId("_StencilComp");
  return id;
}
int StencilRefId() {
  static const int id = Material::PropertyToId("_StencilRef");
  return id;
}
} // namespace

// The renderer was given a raw pointer to this object, so it has to be withdrawn before the object
// goes, even if OnDisable did not run. There may be no current renderer by then.
SkeletonRenderer::~SkeletonRenderer() {
  if (engine::Renderer* renderer = engine::Renderer::Current()) renderer->RemoveSource(this);
}

void SkeletonRenderer::OnEnable() {
  if (engine::Renderer* renderer = engine::Renderer::Current()) renderer->AddSource(this);
}

void SkeletonRenderer::OnDisable() {
  if (engine::Renderer* renderer = engine::Renderer::Current()) renderer->RemoveSource(this);
}

void SkeletonRenderer::SetSortingLayerName(std::string_view name) { layer_.SetName(name); }

int SkeletonRenderer::SortingLayerIndex() const { return layer_.Index(); }

SkeletonAnimation* SkeletonRenderer::Skeleton() const { return GetComponent<SkeletonAnimation>(); }

const std::vector<std::shared_ptr<Material>>& SkeletonRenderer::SharedMaterials() const {
  return MaterialsOf(Skeleton());
}

const std::vector<std::shared_ptr<Material>>& SkeletonRenderer::MaterialsOf(const SkeletonAnimation* animation) {
  // The function returns a reference, so the case without an asset needs an empty list that
  // outlives the call.
  static const std::vector<std::shared_ptr<Material>> none;
  const auto& asset = animation ? animation->GetSkeletonDataAsset() : nullptr;
  return asset ? asset->Materials() : none;
}

// Null stands for no animation, no asset, an empty list or a null first entry alike, so callers
// have one case to test.
const Material* SkeletonRenderer::FrontOf(const SkeletonAnimation* animation) {
  const auto& materials = MaterialsOf(animation);
  return materials.empty() ? nullptr : materials.front().get();
}

SpriteMaskInteraction SkeletonRenderer::EffectiveMaskInteraction() const {
  return EffectiveMaskInteraction(FrontOf(Skeleton()));
}

// The component's own setting wins outright. Without one, a missing material or a comparison other
// than equal and not equal means no interaction.
SpriteMaskInteraction SkeletonRenderer::EffectiveMaskInteraction(const Material* front) const {
  if (maskInteraction_ != SpriteMaskInteraction::None) return maskInteraction_;
  if (!front) return SpriteMaskInteraction::None;
  const Material& m = *front;
  const int compare = m.GetInt(StencilCompId(), StencilCompare::Always);
  const bool marked = m.GetInt(StencilRefId(), 0) > 0;
  // Masks mark the stencil with 1: equal to a marked reference passes inside them.
  if (compare == StencilCompare::Equal) {
    // A reference of 0 equals only pixels that no mask has marked, which is why it shows the
    // skeleton outside.
    return marked ? SpriteMaskInteraction::VisibleInsideMask : SpriteMaskInteraction::VisibleOutsideMask;
  }
  if (compare == StencilCompare::NotEqual) {
    // The reverse of the case above: with reference 1 the unmarked pixels pass, with reference 0
    // the marked ones.
    return marked ? SpriteMaskInteraction::VisibleOutsideMask : SpriteMaskInteraction::VisibleInsideMask;
  }
  return SpriteMaskInteraction::None;
}

Color SkeletonRenderer::Tint() const { return Tint(FrontOf(Skeleton())); }

Color SkeletonRenderer::Tint(const Material* front) const {
  // A colour in the block replaces the material's, it is not multiplied with it. White, the last
  // resort, leaves the attachments' colours unchanged.
  if (block_.HasColor(ColorId())) return block_.GetColor(ColorId());
  if (front) return front->GetColor(ColorId());
  return Color::White();
}

bool SkeletonRenderer::TintBlack() const { return TintBlack(FrontOf(Skeleton())); }

bool SkeletonRenderer::TintBlack(const Material* front) const {
  // Presence in the block decides, not the value: a 0 set there turns the effect off even when the
  // shared material says 1.
  if (block_.HasFloat(TintBlackId())) return block_.GetInt(TintBlackId()) != 0;
  return front && front->GetInt(TintBlackId()) != 0;
}

float SkeletonRenderer::FlashAmount() const { return FlashAmount(FrontOf(Skeleton())); }

// Yields 0 to 1 whatever was set: 1.7 becomes 1 and -0.5 becomes 0. With neither a block value nor
// a material it stays 0.
float SkeletonRenderer::FlashAmount(const Material* front) const {
  float amount = 0;
  if (block_.HasFloat(FlashAmountId())) {
    amount = block_.GetFloat(FlashAmountId());
  } else if (front) {
    amount = front->GetFloat(FlashAmountId());
  }
  // NaN and negative amounts flash nothing.
  return amount > 0 ? math::Clamp01(amount) : 0.0f;
}

Color SkeletonRenderer::FlashColor() const { return FlashColor(FrontOf(Skeleton())); }

Color SkeletonRenderer::FlashColor(const Material* front) const {
  if (block_.HasColor(FlashColorId())) return block_.GetColor(FlashColorId());
  if (front) return front->GetColor(FlashColorId());
  return Color::White();
}

bool SkeletonRenderer::BuildMesh(SkeletonMesh& out) const {
  const SkeletonAnimation* animation = Skeleton();
  return BuildMesh(animation, FrontOf(animation), out);
}

bool SkeletonRenderer::BuildMesh(const SkeletonAnimation* animation, const Material* front, SkeletonMesh& out) const {
  // Cleared before the skeleton is checked, so a false result also leaves an empty mesh.
  // MeshVertices and WorldBounds ignore the result and depend on this.
  out.Clear();
  const auto* skeleton = animation ? animation->GetSkeleton() : nullptr;
  if (!skeleton) return false;
  BuildSkeletonMesh(*skeleton, Tint(front), out);
  return true;
}

std::vector<Vec3> SkeletonRenderer::MeshVertices() const {
  BuildMesh(mesh_);
  std::vector<Vec3> out;
  out.reserve(mesh_.positions.size());
  for (Vec2 p : mesh_.positions)
    out.emplace_back(p.x, p.y, 0.0f);
  return out;
}

RectF SkeletonRenderer::WorldBounds() const {
  BuildMesh(mesh_);
  const Transform* transform = GetTransform();
  // Without vertices the minima and maxima below would stay infinite, so the object's position
  // with zero size is returned instead.
  if (mesh_.positions.empty()) {
    const Vec3 p = transform->Position();
    return {p.x, p.y, 0, 0};
  }
  const Mat4& m = transform->LocalToWorldMatrix();
  // Starting from the infinities lets the first vertex set all four limits. Vertices are
  // transformed before they are compared, so the box fits a rotated object: local points (0, 0)
  // and (2, 1) on an object moved to (5, 5) give {5, 5, 2, 1}.
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 p : mesh_.positions) {
    const Vec3 w = m.MultiplyPoint({p.x, p.y, 0});
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SkeletonRenderer::CollectDraws(std::vector<DrawItem>& out) {
  // With no main camera nothing is added.
  if (Camera* camera = Camera::Main()) CollectDraws(*camera, out);
}

void SkeletonRenderer::CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const {
  if (!IsActiveAndEnabled()) return;
  // The skeleton and its first material are looked up once for everything the draw reads.
  const SkeletonAnimation* animation = Skeleton();
  const Material* front = FrontOf(animation);
  if (!BuildMesh(animation, front, mesh_) || mesh_.Empty()) return;
  const Transform* transform = GetTransform();
  const Mat4& m = transform->LocalToWorldMatrix();
  const Camera::ScreenMapping toScreen = camera.ToScreen();
  // One depth, taken at the object's position, serves the whole skeleton. Its items also share
  // layer and order, so only their sequence in the output tells back from front.
  const float depth = toScreen(transform->Position()).z;
  const int layer = SortingLayerIndex();
  const SpriteMaskInteraction interaction = EffectiveMaskInteraction(front);
  const bool tintBlack = TintBlack(front);
  const float flash = FlashAmount(front);
  const Color flashColor = FlashColor(front);
  std::vector<Vec2>& screen = screen_;
  // Kept the same length as the mesh's vertex arrays, so one index reads position, texture point
  // and colours together.
  screen.resize(mesh_.positions.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    const Vec2 p = mesh_.positions[i];
    screen[i] = toScreen(m.MultiplyPoint({p.x, p.y, 0})).xy();
  }
  // Consecutive attachments on one texture go in one list; the order inside it is the
  // draw order.
  std::size_t part = 0;
  // Only neighbours are merged: parts on textures A, A, B, A give three items, since joining the
  // last A to the first two would draw it beneath B. The end is at least one past the start, so
  // each pass moves on.
  while (part < mesh_.parts.size()) {
    std::size_t end = part + 1;
    while (end < mesh_.parts.size() && mesh_.parts[end].texture == mesh_.parts[part].texture)
      ++end;
    DrawItem item;
    item.texture = mesh_.parts[part].texture;
    const std::size_t firstVertex = mesh_.parts[part].firstVertex;
    // The parts' ranges are contiguous, so the last part's end closes the whole run: parts of 4
    // and 6 vertices starting at 8 cover 8 up to, but not including, 18.
    const std::size_t lastVertex = mesh_.parts[end - 1].firstVertex + mesh_.parts[end - 1].vertexCount;
    const std::size_t lastIndex = mesh_.parts[end - 1].firstIndex + mesh_.parts[end - 1].indexCount;
    item.vertices.reserve(lastVertex - firstVertex);
    item.indices.reserve(lastIndex - mesh_.parts[part].firstIndex);
    for (std::size_t v = firstVertex; v < lastVertex; ++v)
      item.vertices.push_back({screen[v], mesh_.uvs[v], mesh_.colors[v], mesh_.darks[v]});
    for (std::size_t p = part; p < end; ++p) {
      const auto& piece = mesh_.parts[p];
      for (std::size_t k = 0; k < piece.indexCount; ++k) {
        // Mesh indices count from the mesh's first vertex, but an item holds just its own run: in
        // a run that starts at vertex 8, index 10 becomes 2.
        item.indices.push_back(mesh_.indices[piece.firstIndex + k] - static_cast<int>(firstVertex));
      }
    }
    item.pass = RenderPass::World;
    item.layer = layer;
    item.order = order_;
    item.depth = depth;
    item.maskInteraction = interaction;
    item.tintBlack = tintBlack;
    item.flashAmount = flash;
    item.flashColor = flashColor;
    out.push_back(std::move(item));
    part = end;
  }
}

} // namespace engine::skeleton
