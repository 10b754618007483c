/*
 * Commands that give actors colliders and bodies or switch their triggers and input. Each one
 * keeps an actor id and settings from construction, resolves the actor only when it runs, and
 * finishes without suspending. The three Add commands leave an existing component of their kind
 * untouched, while EnableActorPhysics applies its kinematic flag to an existing body as well. That
 * command also turns the bounding boxes of a skeleton into polygon colliders that hang from bone
 * followers, so the shapes move with the animation.
 */
#include "level/commands/effect/PhysicsCommands.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "level/runtime/actors/graphics/SkeletalGraphic.h"

namespace level::commands {
namespace {

// Turns a missing scene object into an exception that names the command and the actor, so callers
// can work with a plain reference and need no null check.
engine::GameObject& RequireObject(level::IActor& actor, const char* command) {
  engine::GameObject* object = actor.SceneObject();
  if (object == nullptr)
    throw std::invalid_argument(std::string(command) + ": the object of actor " + actor.Id() + " is gone");
  return *object;
}

// The bounding box's outline in the space of its slot's bone, which is where a follower
// of that bone puts its children.
std::vector<engine::Vec2> OutlineInBoneSpace(const engine::skeleton::BoundingBoxAttachment& box,
                                             const engine::skeleton::Slot& slot) {
  // Unweighted vertices are already stored relative to the slot's bone. Weighted ones depend on
  // several bones, so they are first computed in world space and then brought back: with an
  // unrotated, unscaled bone at (10, 0), the world point (12, 1) becomes (2, 1).
  if (!box.IsWeighted()) return box.Vertices();
  std::vector<engine::Vec2> points;
  box.ComputeWorldVertices(slot, points);
  for (engine::Vec2& point : points)
    point = slot.GetBone().WorldToLocal(point);
  return points;
}

} // namespace

// ---- AddBoxCollider2D

AddBoxCollider2D::AddBoxCollider2D(level::WorldRef world, std::string id, engine::Vec2 size)
    : world_(std::move(world)), id_(std::move(id)), size_(size) {}

// Returns the command itself so that calls can be chained. The setting is read only in OnExecute,
// so it has to be made before the command runs.
std::shared_ptr<AddBoxCollider2D> AddBoxCollider2D::SetTrigger(bool trigger) {
  trigger_ = trigger;
  return SelfAs<AddBoxCollider2D>();
}

// Replaces the stored offset rather than adding to it: (1, 0) followed by (0, 2) leaves (0, 2).
std::shared_ptr<AddBoxCollider2D> AddBoxCollider2D::AddOffsets(float x, float y) {
  offsetX_ = x;
  offsetY_ = y;
  return SelfAs<AddBoxCollider2D>();
}

engine::Task<void> AddBoxCollider2D::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, id_);
  engine::GameObject& object = RequireObject(*actor, "AddBoxCollider2D");
  // An object that already has a box keeps that box's size, trigger flag and offset, and running
  // the command again does not stack a second one.
  if (object.GetComponent<engine::BoxCollider2D>() == nullptr) {
    auto* box = object.AddComponent<engine::BoxCollider2D>();
    box->SetSize(size_);
    box->SetIsTrigger(trigger_);
    box->SetOffset({offsetX_, offsetY_});
  }
  co_return;
}

// ---- AddCircleCollider2D

AddCircleCollider2D::AddCircleCollider2D(level::WorldRef world, std::string id, float radius)
    : world_(std::move(world)), id_(std::move(id)), radius_(radius) {}

std::shared_ptr<AddCircleCollider2D> AddCircleCollider2D::SetTrigger(bool trigger) {
  trigger_ = trigger;
  return SelfAs<AddCircleCollider2D>();
}

engine::Task<void> AddCircleCollider2D::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, id_);
  engine::GameObject& object = RequireObject(*actor, "AddCircleCollider2D");
  // Only another circle blocks the addition; a box or polygon on the same object does not count.
  if (object.GetComponent<engine::CircleCollider2D>() == nullptr) {
    auto* circle = object.AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius_);
    circle->SetIsTrigger(trigger_);
  }
  co_return;
}

// ---- AddRigidbody2D

AddRigidbody2D::AddRigidbody2D(level::WorldRef world, std::string id, bool kinematic)
    : world_(std::move(world)), id_(std::move(id)), kinematic_(kinematic) {}

engine::Task<void> AddRigidbody2D::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, id_);
  engine::GameObject& object = RequireObject(*actor, "AddRigidbody2D");
  // The flag is applied only to a body created here. To change it on an existing body,
  // EnableActorPhysics is the command that does so.
  if (object.GetComponent<engine::Rigidbody2D>() == nullptr)
    object.AddComponent<engine::Rigidbody2D>()->SetIsKinematic(kinematic_);
  co_return;
}

// ---- EnableActorPhysics

EnableActorPhysics::EnableActorPhysics(level::WorldRef world, std::string actorId, bool kinematic, bool trigger)
    : world_(std::move(world)), actorId_(std::move(actorId)), kinematic_(kinematic), trigger_(trigger) {}

engine::Task<void> EnableActorPhysics::OnExecute() {
  namespace sk = engine::skeleton;
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  engine::GameObject& object = RequireObject(*actor, "EnableActorPhysics");
  // A graphic of another kind makes the cast give null, which carries through the next two lines,
  // so one check covers a wrong graphic, a missing skeleton and a missing root.
  auto* graphic = dynamic_cast<level::SkeletalGraphic*>(&actor->Graphic());
  sk::SkeletonAnimation* animation = graphic ? graphic->Animation() : nullptr;
  engine::Transform* root = graphic ? graphic->GraphicRoot() : nullptr;
  if (animation == nullptr || animation->GetSkeleton() == nullptr || root == nullptr) {
    engine::Log::Error("EnableActorPhysics: actor " + actorId_ + " has no skeleton");
    throw std::invalid_argument("EnableActorPhysics: actor " + actorId_ + " has no skeleton");
  }

  // One body per object: an actor that has one keeps it, with the flag asked for now.
  engine::Rigidbody2D::Ensure(object)->SetIsKinematic(kinematic_);

  engine::GameObject& rootObject = *root->Owner();
  auto* utility = rootObject.GetComponent<sk::BoneFollowerUtility>();
  // An existing utility is reused, so repeated runs share one set of follower bookkeeping on the
  // graphic's root.
  if (utility == nullptr) utility = rootObject.AddComponent<sk::BoneFollowerUtility>();
  utility->SpawnBoneHierarchy();
  // Taken after the hierarchy has been spawned, because the loop below can attach colliders only
  // to followers that are in this list.
  const std::vector<sk::BoneFollower*> followers = utility->Followers();

  for (const sk::Slot& slot : animation->GetSkeleton()->Slots()) {
    const sk::Attachment* attachment = slot.GetAttachment();
    // Only the attachment a slot shows at this moment counts. The type test also has to come
    // before the static_cast below, which makes no check of its own. Three slots holding an image,
    // a box and nothing yield one collider.
    if (attachment == nullptr || attachment->Type() != sk::AttachmentType::BoundingBox) continue;
    const auto& box = static_cast<const sk::BoundingBoxAttachment&>(*attachment);
    sk::BoneFollower* follower = nullptr;
    for (sk::BoneFollower* candidate : followers) {
      // Followers are matched to slots by bone name, and the first match wins. Two slots on the
      // same bone therefore share a follower but still get separate holders.
      if (candidate->BoneName() == slot.GetBone().Name()) {
        follower = candidate;
        break;
      }
    }
    // A box whose bone has no follower is passed over without an error, and the remaining slots
    // are still handled.
    if (follower == nullptr) continue;
    engine::GameObject* holder = follower->Owner()->GetScene()->CreateGameObject(actorId_);
    engine::Transform* t = holder->GetTransform();
    t->SetParent(follower->GetTransform(), false);
    // The local pose is reset so that the holder coincides with its follower. The outline is given
    // in bone space, and any leftover offset, rotation or scale would shift the collider away from
    // the bone.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::Quat::Identity());
    t->SetLocalScale({1, 1, 1});
    auto* polygon = holder->AddComponent<engine::PolygonCollider2D>();
    polygon->SetPoints(OutlineInBoneSpace(box, slot));
    polygon->SetIsTrigger(trigger_);
  }
  co_return;
}

// ---- AllowTrigger2D

AllowTrigger2D::AllowTrigger2D(level::WorldRef world, std::string actorId, bool allow)
    : world_(std::move(world)), actorId_(std::move(actorId)), allow_(allow) {}

engine::Task<void> AllowTrigger2D::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  engine::Transform* root = actor->Graphic().GraphicRoot();
  // Looks only at the graphic root's own object, not at its children. Without a root or a collider
  // there, the command ends normally and changes nothing.
  if (root != nullptr && root->Owner() != nullptr) {
    if (auto* collider = root->Owner()->GetComponent<engine::Collider2D>()) collider->SetIsTrigger(allow_);
  }
  co_return;
}

// ---- AllowInput

AllowInput::AllowInput(level::WorldRef world, std::string actorId, bool allow)
    : world_(std::move(world)), actorId_(std::move(actorId)), allow_(allow) {}

engine::Task<void> AllowInput::OnExecute() {
  std::shared_ptr<level::IActor> actor = RequireActor(world_, actorId_);
  // Input belongs to the actor itself, so this works without asking for its scene object.
  actor->Input().SetActive(allow_);
  co_return;
}

} // namespace level::commands
