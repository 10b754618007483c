#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"

namespace engine::skeleton {

class Bone;
class Slot;

enum class AttachmentType { Region, Mesh, BoundingBox };

// What a slot shows: a picture (region or mesh) or a shape that is never drawn (bounding
// box). Attachments belong to skins and are shared by every skeleton made from the same
// data; lengths are in world units (the data's scale applied).
class Attachment {
public:
  virtual ~Attachment() = default;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  const std::string& Name() const { return name_; }
  AttachmentType Type() const { return type_; }

protected:
  Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type) {}

private:
  std::string name_;
  AttachmentType type_;
};

// A picture on a rectangle of Width x Height centred at (X, Y) in its bone's space,
// turned by Rotation degrees and scaled by ScaleX, ScaleY.
class RegionAttachment final : public Attachment {
public:
  struct Setup {
    std::string regionName;
    std::shared_ptr<Sprite> sprite; // null when the atlas has no such region
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color = Color::White();
  };
  RegionAttachment(std::string name, Setup setup);

  const Setup& Values() const { return setup_; }
  const std::shared_ptr<Sprite>& GetSprite() const { return setup_.sprite; }
  Color GetColor() const { return setup_.color; }
  // Corners in the bone's space: bottom left, bottom right, top right, top left.
  const std::array<Vec2, 4>& LocalCorners() const { return corners_; }
  // The corners in skeleton space, posed by `bone`.
  std::array<Vec2, 4> ComputeWorldVertices(const Bone& bone) const;

private:
  Setup setup_;
  std::array<Vec2, 4> corners_;
};

// One bone's share of a weighted vertex: a position in that bone's space and a weight.
struct VertexWeight {
  int bone = 0;
  Vec2 position;
  float weight = 1;
};

// Vertices that follow either the slot's bone (each vertex a point in that bone's space)
// or several bones at once (each vertex a weighted sum over bones).
class VertexAttachment : public Attachment {
public:
  bool IsWeighted() const { return !weights_.empty(); }
  std::size_t VertexCount() const { return IsWeighted() ? weights_.size() : vertices_.size(); }
  // Unweighted vertices in the slot bone's space (empty when weighted).
  const std::vector<Vec2>& Vertices() const { return vertices_; }
  const std::vector<std::vector<VertexWeight>>& Weights() const { return weights_; }
  // The vertices in skeleton space as the slot's skeleton is posed now.
  void ComputeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const;

protected:
  VertexAttachment(std::string name, AttachmentType type, std::vector<Vec2> vertices,
                   std::vector<std::vector<VertexWeight>> weights)
      : Attachment(std::move(name), type), vertices_(std::move(vertices)), weights_(std::move(weights)) {}

private:
  std::vector<Vec2> vertices_;
  std::vector<std::vector<VertexWeight>> weights_;
};

// A picture on triangles: `uvs` (one per vertex) place each vertex in its region as
// fractions from the region's top left; `triangles` index the vertices three at a time.
class MeshAttachment final : public VertexAttachment {
public:
  struct Setup {
    std::string regionName;
    std::shared_ptr<Sprite> sprite;
    std::vector<Vec2> vertices;
    std::vector<std::vector<VertexWeight>> weights;
    std::vector<Vec2> uvs;
    std::vector<int> triangles;
    Color color = Color::White();
  };
  MeshAttachment(std::string name, Setup setup);

  const std::string& RegionName() const { return regionName_; }
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  Color GetColor() const { return color_; }
  const std::vector<Vec2>& Uvs() const { return uvs_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  // A vertex's texture position in pixels (y down), inside the sprite's rectangle.
  Vec2 TexturePosition(std::size_t vertex) const;

private:
  std::string regionName_;
  std::shared_ptr<Sprite> sprite_;
  std::vector<Vec2> uvs_;
  std::vector<int> triangles_;
  Color color_;
};

// A polygon that is never drawn: hit areas and physics shapes.
class BoundingBoxAttachment final : public VertexAttachment {
public:
  BoundingBoxAttachment(std::string name, std::vector<Vec2> vertices, std::vector<std::vector<VertexWeight>> weights)
      : VertexAttachment(std::move(name), AttachmentType::BoundingBox, std::move(vertices), std::move(weights)) {}
};

} // namespace engine::skeleton
