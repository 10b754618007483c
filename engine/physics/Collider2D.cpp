/*
 * Holds what the collider kinds share: settings, registration with the physics world and queries
 * on the built fixtures. Setters only mark the collider dirty; the world rebuilds its shapes at
 * the next sync. Queries therefore sync first, and answer empty, false or zero outside a world.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally gone at OnDisable; a scene freed without callbacks lands here.
  if (world_) world_->Unregister(*this);
}

void Collider2D::OnEnable() {
  // Without a running world nothing is registered; a Physics2D created later adopts enabled
  // colliders itself.
  if (Physics2D* world = Physics2D::Current()) world->Register(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  // Recorded even for an equal offset, so a sprite's centre cannot replace an explicit choice.
  offsetSet_ = true;
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetDefaultOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  ShapeChanged();
}

void Collider2D::ShapeChanged() { dirty_ = true; }

Rigidbody2D* Collider2D::AttachedRigidbody() { return world_ ? world_->FindBody(*this) : nullptr; }

Bounds2D Collider2D::Bounds() {
  Bounds2D bounds;
  if (!world_) return bounds;
  world_->SyncTransforms();
  for (const b2Fixture* f : fixtures_) {
    // A disabled body's fixtures have no boxes in Box2D to read.
    if (!f->GetBody()->IsEnabled()) continue;
    const b2AABB& box = f->GetAABB(0);
    bounds.Encapsulate({box.lowerBound.x, box.lowerBound.y});
    bounds.Encapsulate({box.upperBound.x, box.upperBound.y});
  }
  return bounds;
}

bool Collider2D::OverlapPoint(Vec2 point) {
  if (!world_) return false;
  world_->SyncTransforms();
  for (const b2Fixture* f : fixtures_) {
    if (f->GetBody()->IsEnabled() && f->TestPoint({point.x, point.y})) return true;
  }
  return false;
}

int Collider2D::ShapeCount() {
  if (!world_) return 0;
  world_->SyncTransforms();
  return static_cast<int>(fixtures_.size());
}

bool Collider2D::IsTouching(const Collider2D& other) const { return world_ && world_->IsTouching(*this, other); }

// Leaves both outputs untouched when it returns false, which happens without a renderer, a sprite
// or a box of positive size.
bool Collider2D::SpriteBounds(Vec2& center, Vec2& size) const {
  const auto* renderer = Owner() ? Owner()->GetComponent<SpriteRenderer>() : nullptr;
  if (!renderer || !renderer->GetSprite()) return false;
  const RectF box = renderer->LocalBounds();
  if (!(box.width > 0 && box.height > 0)) return false;
  center = {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
  size = {box.width, box.height};
  return true;
}

} // namespace engine
