/*
 * Computes world poses lazily from local ones and edits the hierarchy that owns the game objects.
 * Local setters store their value and mark the subtree dirty; the next world read rebuilds matrix
 * and rotation, going up through dirty parents first, and the inverse is computed only when asked
 * for. World setters convert into the parent's space and end in the local setters. Re-parenting
 * and sibling order work on whichever list owns the object: the parent's children or the scene's
 * roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The scale left in the 3x3 part of `m` once `rotation` is taken out of it.
Vec3 ScaleWithout(const Mat4& m, const Quat& rotation) {
  // Each column is a rotated axis times its scale, so undoing the rotation puts the scale on the
  // diagonal, sign included. For scale 2 on x turned 90 degrees about z, column (0, 2, 0) returns
  // to (2, 0, 0). Skew would show up off the diagonal and is dropped.
  Quat inverse = rotation.Inverse();
  Vec3 x = inverse * Vec3{m.At(0, 0), m.At(1, 0), m.At(2, 0)};
  Vec3 y = inverse * Vec3{m.At(0, 1), m.At(1, 1), m.At(2, 1)};
  Vec3 z = inverse * Vec3{m.At(0, 2), m.At(1, 2), m.At(2, 2)};
  return {x.x, y.y, z.z};
}

std::string NameOf(const Transform* t) { return t && t->Owner() ? "'" + t->Owner()->Name() + "'" : "(none)"; }

} // namespace

Transform::Transform() = default;

Transform::~Transform() {
  // Destroys the children from last to first while this transform's members still exist; the
  // vector's own destructor promises no order.
  while (!children_.empty())
    children_.pop_back();
}

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  localRotation_ = rotation;
  MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkWorldDirty();
}

Vec3 Transform::Position() const {
  const Mat4& m = LocalToWorldMatrix();
  return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vec3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& rotation) {
  // World rotation is parent times local, so the parent's inverse must stand on the left.
  SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * rotation).Normalized() : rotation);
}

Vec3 Transform::LossyScale() const {
  UpdateWorld();
  return ScaleWithout(localToWorld_, worldRotation_);
}

const Mat4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

const Mat4& Transform::WorldToLocalMatrix() const {
  UpdateWorld();
  // UpdateWorld sets this flag at each rebuild, so it has to run before the test.
  if (inverseDirty_) {
    worldToLocal_ = localToWorld_.Inverse();
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vec3 Transform::TransformPoint(Vec3 point) const { return LocalToWorldMatrix().MultiplyPoint(point); }
Vec3 Transform::InverseTransformPoint(Vec3 point) const { return WorldToLocalMatrix().MultiplyPoint(point); }
Vec3 Transform::TransformDirection(Vec3 direction) const { return Rotation() * direction; }
Vec3 Transform::InverseTransformDirection(Vec3 direction) const { return Rotation().Inverse() * direction; }
Vec3 Transform::TransformVector(Vec3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
Vec3 Transform::InverseTransformVector(Vec3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // This call also brings the parent's worldRotation_ up to date, which is read directly below.
    // It leaves the parent clean before this transform becomes clean, the rule MarkWorldDirty
    // relies on.
    const Mat4& parentMatrix = parent_->LocalToWorldMatrix();
    localToWorld_ = parentMatrix * local;
    worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_.Normalized();
  }
  worldDirty_ = false;
  inverseDirty_ = true;
}

// A clean transform always has a clean parent, so a dirty one has only dirty
// descendants and the walk can stop there.
void Transform::MarkWorldDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (const auto& child : children_)
    child->GetTransform()->MarkWorldDirty();
}

Transform::Container& Transform::Siblings() const { return parent_ ? parent_->children_ : Owner()->GetScene()->roots_; }

// Returns the sibling count when the object is not in the list; callers test for that value.
std::size_t Transform::IndexAmongSiblings() const {
  const Container& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == Owner()) return i;
  }
  return siblings.size();
}

// Ownership passes to the caller, who must put the object into another list or it is destroyed.
// The remaining siblings keep their order.
std::unique_ptr<GameObject> Transform::TakeFromSiblings() {
  Container& siblings = Siblings();
  std::size_t index = IndexAmongSiblings();
  if (index == siblings.size()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(siblings[index]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
  return self;
}

void Transform::SetSceneInHierarchy(Scene* scene) {
  Owner()->scene_ = scene;
  for (const auto& child : children_)
    child->GetTransform()->SetSceneInHierarchy(scene);
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (!Owner() || (parent && !parent->Owner())) {
    Log::Error("SetParent: a Transform without a game object cannot take part in a hierarchy");
    return false;
  }
  // Sibling order and local pose stay untouched here, even when worldPositionStays is false.
  if (parent == parent_) return true;
  // IsChildOf is also true for the transform itself, so this covers self-parenting. A cycle would
  // make the upward walks endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: cannot parent " + NameOf(this) + " to " + NameOf(parent) +
               ", which is itself or one of its descendants");
    return false;
  }
  if (parent && parent->Owner()->Manager() != Owner()->Manager()) {
    Log::Error("SetParent: " + NameOf(parent) + " belongs to another scene manager");
    return false;
  }

  // Copies, taken while the old parent still applies; the cached values are rebuilt under the new
  // one.
  Mat4 world = LocalToWorldMatrix();
  Quat worldRotation = Rotation();

  // Must come before parent_ changes, since Siblings picks the list by parent_.
  std::unique_ptr<GameObject> self = TakeFromSiblings();
  Scene* scene = parent ? parent->Owner()->GetScene() : Owner()->GetScene();
  parent_ = parent;
  GameObject::HierarchyChanged();
  (parent ? parent->children_ : scene->roots_).push_back(std::move(self));
  if (scene != Owner()->GetScene()) SetSceneInHierarchy(scene);

  if (worldPositionStays) {
    // Expresses the old world pose in the new parent's space: world x 12 under an unrotated,
    // unscaled parent at x 10 becomes local x 2.
    Mat4 local = parent ? parent->WorldToLocalMatrix() * world : world;
    localPosition_ = {local.At(0, 3), local.At(1, 3), local.At(2, 3)};
    localRotation_ = parent ? (parent->Rotation().Inverse() * worldRotation).Normalized() : worldRotation;
    localScale_ = ScaleWithout(local, localRotation_);
  }
  // Needed even when the local values were kept, because the new parent changes the world pose.
  MarkWorldDirty();

  // The new parent may be inactive, or active where the old one was not.
  Owner()->SyncHierarchyState();
  return true;
}

Transform* Transform::Root() const {
  const Transform* node = this;
  while (node->parent_)
    node = node->parent_;
  return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  if (!ancestor) return false;
  for (const Transform* node = this; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(std::size_t index) const {
  if (index >= children_.size()) {
    Log::Error("GetChild: index " + std::to_string(index) + " out of range for " + NameOf(this) + " with " +
               std::to_string(children_.size()) + " children");
    return nullptr;
  }
  return children_[index]->GetTransform();
}

// There is no backtracking: with two children named "a", "a/b" searches only the first. For "a/b"
// the slash is at 1, so "a" is matched, start becomes 2, and "b" is the last name. An empty part,
// as in "a/", matches only a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* node = this;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string_view name = slash == std::string_view::npos ? path.substr(start) : path.substr(start, slash - start);
    const Transform* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->Name() == name) {
        next = child->GetTransform();
        break;
      }
    }
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return const_cast<Transform*>(next);
    node = next;
    start = slash + 1;
  }
}

int Transform::GetSiblingIndex() const {
  if (!Owner()) return 0;
  return static_cast<int>(IndexAmongSiblings());
}

void Transform::SetSiblingIndex(int index) {
  if (!Owner()) return;
  Container& siblings = Siblings();
  if (siblings.empty()) return;
  int last = static_cast<int>(siblings.size()) - 1;
  int target = math::Clamp(index, 0, last);
  int current = static_cast<int>(IndexAmongSiblings());
  // The first test catches an object missing from the list, whose index equals the sibling count.
  if (current > last || current == target) return;
  auto at = [&](int i) { return siblings.begin() + i; };
  // Rotating shifts the siblings in between by one place and keeps their order. In A B C D, moving
  // index 0 to 2 gives B C A D; moving 2 to 0 gives C A B D.
  if (current < target) {
    std::rotate(at(current), at(current + 1), at(target + 1));
  } else {
    std::rotate(at(target), at(current), at(current + 1));
  }
}

void Transform::SetAsLastSibling() {
  if (!Owner()) return;
  // An empty list yields -1, which is harmless because SetSiblingIndex returns before using it.
  SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

} // namespace engine
