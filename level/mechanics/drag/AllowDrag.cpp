/*
 * Switches dragging of one actor on or off in a single pass without waiting: the actor is looked
 * up when the command runs, then a Draggable is added and set up on its object, or the one found
 * there is destroyed.
 */
#include "level/mechanics/drag/AllowDrag.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/mechanics/drag/Draggable.h"

namespace level::mechanics {

AllowDrag::AllowDrag(level::WorldRef world, std::string actorId, bool allow, bool lockX, bool lockY)
    : world_(std::move(world)), actorId_(std::move(actorId)), allow_(allow), lockX_(lockX), lockY_(lockY) {}

std::shared_ptr<AllowDrag> AllowDrag::SetOffsetTrigger(float x, float y) {
  if (allow_) {
    offsetX_ = x;
    offsetY_ = y;
  }
  return SelfAs<AllowDrag>();
}

engine::Task<void> AllowDrag::OnExecute() {
  actor_ = RequireActor(world_, actorId_);
  engine::GameObject* object = actor_->SceneObject();
  if (object == nullptr) throw std::runtime_error("AllowDrag: the object of actor " + actorId_ + " is gone");

  if (!allow_) {
    // Switching off an actor that has no Draggable is not an error.
    if (auto* draggable = object->GetComponent<Draggable>()) engine::Destroy(draggable);
    co_return;
  }
  if (object->GetComponent<Draggable>() == nullptr) {
    if (auto* draggable = object->AddComponent<Draggable>()) {
      draggable->SetLockX(lockX_);
      draggable->SetLockY(lockY_);
      draggable->FollowOwnSelectable();
    }
  }
  if (auto* collider = object->GetComponentInChildren<engine::BoxCollider2D>()) {
    // The offset is added to the current size, not to a remembered original: a box 1 wide with an
    // x offset of 0.5 is 1.5 wide after one run and 2 after two.
    if (offsetX_ != 0.0f || offsetY_ != 0.0f) collider->SetSize(collider->Size() + engine::Vec2(offsetX_, offsetY_));
  }
}

} // namespace level::mechanics
