/*
 * Runs as one pass: find both end actors, check the segment count and the world root, build the
 * bridge actor, then give its rope the two ends and move it under the root. Checks that do not
 * need the built actor come before BuildActor, so their failures leave nothing behind in the
 * world; only the search for the rope has to wait for the built object. The checks made here fail
 * by throwing std::invalid_argument.
 */
#include "level/commands/effect/BuildBridge.h"

#include <stdexcept>
#include <utility>

#include "engine/core/ColorUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/commands/effect/RopeBridge.h"

namespace level::commands {

// The ends are kept as ids and looked up only when the command runs, so their actors need not
// exist yet when it is constructed.
BuildBridge::BuildBridge(level::WorldRef world, const std::string& id, std::string start, std::string end,
                         const std::string& colorHex, std::int32_t segmentLength)
    : world_(std::move(world)),
      actorData_(std::make_shared<game::ActorData>(id, kBuilderType, kTemplatePath, std::vector<std::string>{})),
      color_(engine::ColorUtility::TryParseHtmlString(colorHex).value_or(engine::Color(0, 0, 0, 0))),
      start_(std::move(start)), end_(std::move(end)), segmentLength_(segmentLength) {}

engine::Task<void> BuildBridge::OnExecute() {
  const std::string& id = actorData_->Id();
  if (!world_) throw std::invalid_argument("BuildBridge " + id + " without a world");
  startPoint_ = world_->FindActor(start_); // logs an unknown id
  endPoint_ = world_->FindActor(end_);
  // Both ends before the bridge: a rope without them would have nothing to hang from.
  if (!startPoint_) throw std::invalid_argument("Actor id not found: " + start_);
  if (!endPoint_) throw std::invalid_argument("Actor id not found: " + end_);
  if (startPoint_->Transform() == nullptr || endPoint_->Transform() == nullptr)
    throw std::invalid_argument("BuildBridge " + id + ": an end actor's object is gone");
  // One segment is the smallest rope accepted; 0 or a negative count is logged and ends the run
  // here.
  if (segmentLength_ < 1) {
    const std::string message =
        "BuildBridge " + id + ": a rope needs at least one segment, got " + std::to_string(segmentLength_);
    engine::Log::Error(message);
    throw std::invalid_argument(message);
  }

  // Fetched ahead of the build because both moves at the end need it.
  engine::Transform* levelRoot = world_->Root();
  if (levelRoot == nullptr) throw std::invalid_argument("BuildBridge " + id + ": the world view is gone");

  actor_ = world_->BuildActor(id, actorData_); // throws after logging when it cannot
  engine::Transform* root = actor_->Graphic().GraphicRoot();
  RopeBridge* rope = root && root->Owner() ? root->Owner()->GetComponentInChildren<RopeBridge>(true) : nullptr;
  if (rope == nullptr) {
    const std::string message = "BuildBridge " + id + ": the template \"" + kTemplatePath + "\" has no RopeBridge";
    engine::Log::Error(message);
    throw std::invalid_argument(message);
  }
  rope->Initialization(startPoint_->Transform(), endPoint_->Transform(), color_, segmentLength_);
  // The rope leaves the actor's graphic and hangs directly under the root, so from here on it no
  // longer depends on that parent object.
  rope->GetTransform()->SetParent(levelRoot, true);
  // The actor's own object goes there too: a level's release takes what hangs under the root.
  if (engine::Transform* actorObject = actor_->Transform()) actorObject->SetParent(levelRoot, true);
  // Nothing above suspends, so this statement is what makes the function a coroutine that can
  // return a Task.
  co_return;
}

} // namespace level::commands
