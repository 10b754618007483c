/*
 * Computes where attachments lie. A region reduces its rectangle to four bone-space corners once,
 * at construction, so posing it later costs one bone transform per corner. Vertex attachments
 * follow the slot's bone or blend several bones. Both read the bones' current world transforms,
 * which must therefore be updated before these calls.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Slot.h"

namespace engine::skeleton {

RegionAttachment::RegionAttachment(std::string name, Setup setup)
    : Attachment(std::move(name), AttachmentType::Region), setup_(std::move(setup)) {
  const float hw = setup_.width * setup_.scaleX / 2;
  const float hh = setup_.height * setup_.scaleY / 2;
  const float r = setup_.rotation * math::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  // Rotates about the rectangle's centre, then shifts. With x 10, y 0, rotation 90 and a 4 by 2
  // rectangle, corner (-2, -1) becomes (11, -2).
  for (int i = 0; i < 4; ++i) {
    corners_[i] = {setup_.x + local[i].x * cs - local[i].y * sn, setup_.y + local[i].x * sn + local[i].y * cs};
  }
}

std::array<Vec2, 4> RegionAttachment::ComputeWorldVertices(const Bone& bone) const {
  std::array<Vec2, 4> out;
  for (int i = 0; i < 4; ++i)
    out[i] = bone.LocalToWorld(corners_[i]);
  return out;
}

void VertexAttachment::ComputeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const {
  out.clear();
  if (!IsWeighted()) {
    out.reserve(vertices_.size());
    const Bone& bone = slot.GetBone();
    for (Vec2 v : vertices_)
      out.push_back(bone.LocalToWorld(v));
    return;
  }
  // The slot's bone serves here only to reach the skeleton, whose bone list the weights index.
  const auto& bones = slot.GetBone().GetSkeleton().Bones();
  out.reserve(weights_.size());
  for (const auto& vertex : weights_) {
    Vec2 sum;
    for (const VertexWeight& w : vertex) {
      // Bone indices were checked when the data was read.
      sum += bones[static_cast<std::size_t>(w.bone)].LocalToWorld(w.position) * w.weight;
    }
    out.push_back(sum);
  }
}

MeshAttachment::MeshAttachment(std::string name, Setup setup)
    : VertexAttachment(std::move(name), AttachmentType::Mesh, std::move(setup.vertices), std::move(setup.weights)),
      regionName_(std::move(setup.regionName)), sprite_(std::move(setup.sprite)), uvs_(std::move(setup.uvs)),
      triangles_(std::move(setup.triangles)), color_(setup.color) {}

Vec2 MeshAttachment::TexturePosition(std::size_t vertex) const {
  if (!sprite_ || vertex >= uvs_.size()) return {};
  const RectF r = sprite_->Rect();
  // A uv of (0.5, 0.25) in a 100 by 40 rectangle at (64, 32) gives (114, 42).
  return {r.x + uvs_[vertex].x * r.width, r.y + uvs_[vertex].y * r.height};
}

} // namespace engine::skeleton
