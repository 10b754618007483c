#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/DragListener.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace engine {
struct Finger;
}
namespace level {
class CommandFactory;
}
namespace services {
class IVibrationService;
}

namespace level::mechanics {

// Every stroke the player draws becomes a solid line of the physics world: a line with an
// edge collider along its points, under a container actor, optionally carried by a rigid
// body ("noFriction": no friction, no bounce; kinematic or falling) whose points are then
// local to the stroke. Without conditions the first release completes the command; with
// them (AddWaitComplete, AddWaitFailed, started when the script adds them) the first
// condition to complete runs its command and completes it. LimitedLine(n) counts strokes
// down at each finger down; a release with none left asks once for game over. A release of
// a finger that was down before the run began counts for nothing. It pulses on every
// finger update and stops the vibration at every release. Strokes stay in the world.
class DrawPhysics : public DragListener {
  KELVRA_COMMAND(DrawPhysics)

public:
  static constexpr const char* kMaterialName = "noFriction";

  DrawPhysics(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id,
              float lineWidth, engine::Color color);

  // Start `condition` now; when it completes, before any other, `command` runs and this
  // completes. Both are held as a composite holds its children (std::invalid_argument when
  // one would hold this command).
  std::shared_ptr<DrawPhysics> AddWaitComplete(std::shared_ptr<BaseCommand> condition,
                                               std::shared_ptr<BaseCommand> cmdCompleted);
  std::shared_ptr<DrawPhysics> AddWaitFailed(std::shared_ptr<BaseCommand> condition,
                                             std::shared_ptr<BaseCommand> cmdFailed);
  std::shared_ptr<DrawPhysics> LimitedLine(int count);
  std::shared_ptr<DrawPhysics> AddRigidbody2D(bool kinematic);
  void Cancel() noexcept override;

  float LineWidth() const { return lineWidth_; }
  engine::Color GetColor() const { return color_; }
  const std::vector<engine::Vec2>& Points() const { return points_; }
  engine::LineRenderer* Line() const { return lineRenderer_.Get(); }
  engine::EdgeCollider2D* Collider() const { return edgeCollider2D_.Get(); }
  const std::shared_ptr<level::IActor>& LineActor() const { return lineActor_; }
  bool Complete() const { return complete_; }
  bool AbComplete() const { return abComplete_; }
  bool HasRigidbody() const { return hasRigidbody_; }
  bool Kinematic() const { return kinemetic_; }
  bool HasLimitedLineCount() const { return hasLimitedLineCount_; }
  int LimitedLineCount() const { return limitedLineCount_; }
  bool AskedForGameOver() const { return askedForGameOver_; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::shared_ptr<DrawPhysics> AddCondition(std::shared_ptr<BaseCommand> condition,
                                            std::shared_ptr<BaseCommand> command);
  void ConditionCompleted(const std::shared_ptr<BaseCommand>& command);
  void HandleFingerDown(const engine::Finger& finger);
  void HandleFingerUpdate(const engine::Finger& finger);
  void HandleFingerUp(const engine::Finger& finger);

  level::WorldRef world_;
  float lineWidth_;
  engine::Color color_;
  std::vector<engine::Vec2> points_;
  engine::Ref<engine::LineRenderer> lineRenderer_;
  engine::Ref<engine::EdgeCollider2D> edgeCollider2D_;
  std::shared_ptr<level::IActor> lineActor_;
  bool complete_ = false;
  bool abComplete_ = false;
  bool hasRigidbody_ = false;
  bool kinemetic_ = false;
  bool hasLimitedLineCount_ = false;
  int limitedLineCount_ = 0;
  bool askedForGameOver_ = false;
  std::shared_ptr<const game::ActorData> lineData_;
  engine::CancellationTokenSource cancelSource_;
  std::shared_ptr<services::IVibrationService> vibrationService_;
  std::shared_ptr<const level::CommandFactory> commandFactory_;
  HeldCommands held_; // conditions and their commands, in pairs
  // Fingers that went down during the run: only their releases count.
  std::set<int> fingersDown_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
