#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;

// Position, rotation and scale of a game object relative to its parent, and the
// hierarchy itself: a Transform owns its children's game objects (the scene owns
// the roots). World matrices are cached and recomputed after a change above them.
class Transform : public Component {
public:
  Transform();
  ~Transform() override;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& rotation);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(const Quat& rotation);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // World scale with the world rotation taken out; exact unless a parent's
  // non-uniform scale skews this object.
  Vec3 LossyScale() const;

  const Mat4& LocalToWorldMatrix() const;
  const Mat4& WorldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 point) const;
  Vec3 InverseTransformPoint(Vec3 point) const;
  // Directions turn with the rotation only; vectors are scaled as well.
  Vec3 TransformDirection(Vec3 direction) const;
  Vec3 InverseTransformDirection(Vec3 direction) const;
  Vec3 TransformVector(Vec3 vector) const;
  Vec3 InverseTransformVector(Vec3 vector) const;
  Vec3 Right() const { return TransformDirection({1, 0, 0}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }

  Transform* Parent() const { return parent_; }
  // Keeps the world pose when `worldPositionStays`, else the local values. The
  // object goes last among its new siblings and into the new parent's scene; a null
  // parent makes it a root of the scene it is in. Refuses (false, logged) a parent
  // that is this transform or one of its descendants.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root() const;
  // True for this transform itself and for every descendant of `ancestor`.
  bool IsChildOf(const Transform* ancestor) const;

  std::size_t ChildCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const;
  // A direct child by name, or a slash path ("a/b/c") matched one level at a time;
  // the first match wins at each level and inactive children count.
  Transform* Find(std::string_view path) const;

  // Order among the siblings (the scene's roots for a root).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

private:
  friend class GameObject;
  friend class Scene;
  friend class SceneManager;

  using Container = std::vector<std::unique_ptr<GameObject>>;
  // The list that owns this transform's game object.
  Container& Siblings() const;
  std::size_t IndexAmongSiblings() const;
  std::unique_ptr<GameObject> TakeFromSiblings();
  void SetSceneInHierarchy(Scene* scene);
  void MarkWorldDirty();
  void UpdateWorld() const;

  // What a frame reads of a transform at rest comes first, side by side: the flags, the
  // world matrix and rotation. The local pose and the inverse are read on changes.
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable Mat4 localToWorld_;
  mutable Quat worldRotation_;
  Transform* parent_ = nullptr;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::One();
  Container children_;
  mutable Mat4 worldToLocal_;
};

} // namespace engine
