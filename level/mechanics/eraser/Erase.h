#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/mechanics/eraser/Eraser.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace engine {
struct Finger;
}
namespace level {
class CommandFactory;
}

namespace level::mechanics {

// The scratch-off mechanic: the eraser (the template "Objects/Eraser/EraseRoot") lays its
// cover over the target area around a named point, and the finger rubs it away. For the
// rules the area is split into a grid of boxes; every box the brush square touches (faces
// included) is struck off, and the release after the last one completes the command. At
// completion the first renderer on an active object of the eraser (its cover) goes off.
// Finger positions go through the eraser's own drawing camera, which follows the level's
// camera again at every release. No vibration. The brush marker, if any, trails the
// finger at up to 60 units a second.
class Erase : public AutoCancelCommand {
  KELVRA_COMMAND(Erase)

public:
  static constexpr const char* kTemplatePath = "Objects/Eraser/EraseRoot";
  static constexpr float kBrushUISpeed = 60.0f;

  Erase(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string actorId,
        float brushRadius, std::string triggerPointName, engine::Vec3 triggerSize, int numBoxX, int numBoxY);

  // Looks the marker up now (an unknown id is logged by the world) and hides it.
  std::shared_ptr<Erase> AddBrushUI(const std::string& id, float brushOffsetX, float brushOffsetY);
  std::shared_ptr<Erase> AddHeaderOffset(float headerOffsetX, float headerOffsetY);
  // The brush-square test is the only one there is.
  std::shared_ptr<Erase> Active4Trigger();
  void Cancel() noexcept override;

  float BrushRadius() const { return brushRadius_; }
  engine::Vec3 TriggerSize() const { return triggerSize_; }
  const std::vector<level::Bounds>& SplitBounds() const { return splitBounds_; }
  Eraser* GetEraser() const { return eraser_.Get(); }
  const std::shared_ptr<level::IActor>& EraserActor() const { return eraserActor_; }
  bool Complete() const { return complete_; }
  bool DoneErase() const { return doneErase_; }
  bool BrushUIActive() const { return brushUIActive_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  engine::Vec3 DrawingPoint(const engine::Finger& finger) const;
  void HandleFingerDown(const engine::Finger& finger);
  void HandleFingerUpdate(const engine::Finger& finger);
  void HandleFingerUp();
  void ShowBrush(bool show);

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  float brushRadius_;
  std::string triggerPointName_;
  engine::Vec3 triggerSize_;
  int numBoxX_;
  int numBoxY_;
  std::shared_ptr<const game::ActorData> eraserData_;
  engine::Ref<Eraser> eraser_;
  std::shared_ptr<level::IActor> eraserActor_;
  std::vector<level::Bounds> splitBounds_;
  bool complete_ = false;
  bool doneErase_ = false;
  engine::CancellationTokenSource cancelSource_;
  std::shared_ptr<level::IActor> brushUI_;
  float brushOffsetX_ = 0.0f;
  float brushOffsetY_ = 0.0f;
  bool brushUIActive_ = false;
  float headerOffsetX_ = 0.0f;
  float headerOffsetY_ = 0.0f;
  bool is4Trigger_ = true;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
