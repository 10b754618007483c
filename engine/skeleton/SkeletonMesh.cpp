/*
 * Flattens a posed skeleton into vertex and index arrays shared by its attachments. Slots are
 * walked in draw order: each drawable attachment appends to four parallel vertex arrays and to the
 * index list, then adds one Part with the ranges it took. Skips happen before anything is
 * appended, so the ranges of successive parts touch without gaps, which SkeletonRenderer needs to
 * merge neighbours.
 */
#include "engine/skeleton/SkeletonMesh.h"

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {
namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

// Clearing a vector keeps its capacity, so a mesh that is refilled each frame stops allocating
// once it has grown enough.
void SkeletonMesh::Clear() {
  positions.clear();
  uvs.clear();
  colors.clear();
  darks.clear();
  indices.clear();
  parts.clear();
}

void BuildSkeletonMesh(const Skeleton& skeleton, Color tint, SkeletonMesh& out) {
  out.Clear();
  const Color base = Multiply(skeleton.GetColor(), tint);
  std::vector<Vec2> world;
  for (const Slot* slot : skeleton.DrawOrder()) {
    const Attachment* attachment = slot->GetAttachment();
    if (!attachment) continue;
    SkeletonMesh::Part part;
    part.slot = slot;
    part.type = attachment->Type();
    part.firstVertex = out.positions.size();
    part.firstIndex = out.indices.size();
    const int first = static_cast<int>(part.firstVertex);
    // The type says the class (each kind is final): no cast search per slot and frame.
    if (part.type == AttachmentType::Region) {
      const auto* region = static_cast<const RegionAttachment*>(attachment);
      const auto& sprite = region->GetSprite();
      if (!sprite || !sprite->GetTexture()) continue;
      part.texture = sprite->GetTexture();
      part.uvRect = sprite->Rect();
      part.color = Multiply(Multiply(base, slot->GetColor()), region->GetColor());
      const RectF r = part.uvRect;
      // Texture y runs down, so the bottom corners take the larger y: a sprite at (10, 20) of size
      // 30 by 40 gives (10, 60), (40, 60), (40, 20), (10, 20). The order must match that of the
      // corners.
      const Vec2 uv[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
      const auto corners = region->ComputeWorldVertices(slot->GetBone());
      for (int i = 0; i < 4; ++i) {
        out.positions.push_back(corners[i]);
        out.uvs.push_back(uv[i]);
        out.colors.push_back(part.color);
        out.darks.push_back(slot->GetDarkColor());
      }
      // Indices count from the start of the whole mesh: a region added after 10 vertices gets 10,
      // 11, 12 and 10, 12, 13.
      out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    } else if (part.type == AttachmentType::Mesh) {
      const auto* mesh = static_cast<const MeshAttachment*>(attachment);
      const auto& sprite = mesh->GetSprite();
      if (!sprite || !sprite->GetTexture()) continue;
      part.texture = sprite->GetTexture();
      part.uvRect = sprite->Rect();
      part.color = Multiply(Multiply(base, slot->GetColor()), mesh->GetColor());
      mesh->ComputeWorldVertices(*slot, world);
      for (std::size_t i = 0; i < world.size(); ++i) {
        out.positions.push_back(world[i]);
        out.uvs.push_back(mesh->TexturePosition(i));
        out.colors.push_back(part.color);
        out.darks.push_back(slot->GetDarkColor());
      }
      for (int index : mesh->Triangles())
        out.indices.push_back(first + index);
    } else {
      continue; // bounding boxes are never drawn
    }
    part.vertexCount = out.positions.size() - part.firstVertex;
    part.indexCount = out.indices.size() - part.firstIndex;
    out.parts.push_back(std::move(part));
  }
}

} // namespace engine::skeleton
