#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/skeleton/Attachment.h"

namespace engine::skeleton {

class Skeleton;
class Slot;

// The drawn triangles of a posed skeleton, back to front, in skeleton space.
struct SkeletonMesh {
  // One attachment's share: a region is four vertices (bottom left, bottom right, top
  // right, top left of its rectangle) and two triangles.
  struct Part {
    const Slot* slot = nullptr;
    AttachmentType type = AttachmentType::Region;
    std::shared_ptr<Texture> texture;
    RectF uvRect; // regions: the sprite's rectangle in texture pixels
    Color color;
    std::size_t firstVertex = 0, vertexCount = 0;
    std::size_t firstIndex = 0, indexCount = 0;
  };

  std::vector<Vec2> positions;
  std::vector<Vec2> uvs; // texture pixels, y down
  std::vector<Color> colors;
  std::vector<Color> darks; // the slots' dark colours, for renderers that tint black
  std::vector<int> indices;
  std::vector<Part> parts;

  void Clear();
  bool Empty() const { return indices.empty(); }
};

// Fills `out` with the region and mesh attachments of the skeleton's slots in draw order,
// each coloured by the skeleton, its slot, itself and `tint`. Attachments whose picture
// did not load (no sprite or no texture) are left out.
void BuildSkeletonMesh(const Skeleton& skeleton, Color tint, SkeletonMesh& out);

} // namespace engine::skeleton
