#include "level/commands/motion/Placement.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "level/commands/motion/MotionSupport.h"

namespace level::commands {
namespace {

// The depth handed to the screen-to-world conversion; the result's z is dropped anyway.
constexpr float kNearClipDistance = 0.3f;

} // namespace

SetPosition::SetPosition(level::WorldRef world, std::string actorId, engine::Vec3 position)
    : world_(std::move(world)), actorId_(std::move(actorId)), position_(position) {}

engine::Task<void> SetPosition::OnExecute() {
  auto actor = RequireActor(world_, actorId_);
  RequireTransform(*actor).SetPosition(position_);
  co_return;
}

SetPosScreenCenter::SetPosScreenCenter(level::WorldRef world, std::string actorId)
    : world_(std::move(world)), actorId_(std::move(actorId)) {}

engine::Task<void> SetPosScreenCenter::OnExecute() {
  auto actor = RequireActor(world_, actorId_);
  engine::Camera* camera = world_->Camera();
  if (camera == nullptr) throw std::runtime_error("SetPosScreenCenter needs a camera in the world");
  // Integer halves: an odd width rounds down to the pixel left of the middle.
  const int halfWidth = engine::Screen::Width() / 2;
  const int halfHeight = engine::Screen::Height() / 2;
  engine::Vec3 point =
      camera->ScreenToWorldPoint({static_cast<float>(halfWidth), static_cast<float>(halfHeight), kNearClipDistance});
  RequireTransform(*actor).SetPosition({point.x, point.y, 0.0f});
  co_return;
}

SetParent::SetParent(level::WorldRef world, std::string childId, std::string parentId)
    : world_(std::move(world)), childId_(std::move(childId)), parentId_(std::move(parentId)) {}

engine::Task<void> SetParent::OnExecute() {
  if (!world_) throw std::invalid_argument("SetParent without a world");
  // Both lookups first, so two unknown ids give two log lines.
  auto parent = world_->FindActor(parentId_);
  auto child = world_->FindActor(childId_);
  if (!parent) throw std::invalid_argument("Actor id not found: " + parentId_);
  if (!child) throw std::invalid_argument("Actor id not found: " + childId_);
  engine::Transform& parentTransform = RequireTransform(*parent);
  engine::Transform& childTransform = RequireTransform(*child);
  childTransform.SetParent(&parentTransform, true); // a cycle is refused and logged by the engine
  co_return;
}

FaceTo::FaceTo(level::WorldRef world, std::string actorId, Direction direction)
    : world_(std::move(world)), actorId_(std::move(actorId)), direction_(direction) {}

engine::Task<void> FaceTo::OnExecute() {
  auto actor = RequireActor(world_, actorId_);
  ApplyFacing(RequireTransform(*actor), direction_);
  co_return;
}

} // namespace level::commands
