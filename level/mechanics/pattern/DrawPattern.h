#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/DragListener.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/ActorParts.h"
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

// One continuous stroke through a check box around every world point whose name starts
// with a prefix, in any order. A stroke that has not touched every box is wiped at the
// release; one that has completes the command at the release (the stroke stays drawn).
// Every finger feeds the one stroke, a point per finger and frame; the line is drawn on
// the sorting layer "Line". The header offset moves what is drawn and tested from the
// finger; the brush marker follows the finger without it. Tutorial actors hide while a
// finger is down and come back at the release (the one of AddTutorial 2.5 s later). It
// pulses on every finger update and stops the vibration at every release.
class DrawPattern : public DragListener {
  KELVRA_COMMAND(DrawPattern)

public:
  static constexpr double kTutorialReturnMs = 2500;

  // A mark's box, and whether the stroke now drawn has touched it.
  class CheckBoundState {
  public:
    explicit CheckBoundState(level::Bounds bounds) : bounds_(bounds) {}
    const level::Bounds& Bounds() const { return bounds_; }
    bool Done = false;

  private:
    level::Bounds bounds_;
  };

  DrawPattern(std::shared_ptr<const level::CommandFactory> commandFactory, level::WorldRef world, std::string id,
              float lineWidth, std::string pointNamePrefix, engine::Vec3 checkBoxSize, engine::Color color);

  // Looks the marker up now (an unknown id is logged by the world) and hides it.
  std::shared_ptr<DrawPattern> AddBrushUI(const std::string& idBrush, float brushOffsetX, float brushOffsetY);
  std::shared_ptr<DrawPattern> AddHeaderOffset(float headerOffsetX, float headerOffsetY);
  std::shared_ptr<DrawPattern> AddTutorial(std::string idTut);
  std::shared_ptr<DrawPattern> AddIdTut(std::string idTut);
  void Cancel() noexcept override;

  float LineWidth() const { return lineWidth_; }
  const std::string& PointNamePrefix() const { return pointNamePrefix_; }
  engine::Vec3 CheckBoxSize() const { return checkBoxSize_; }
  engine::Color GetColor() const { return color_; }
  const std::vector<engine::Vec2>& Points() const { return points_; }
  const std::vector<CheckBoundState>& Marks() const { return bounds_; }
  engine::LineRenderer* Line() const { return lineRenderer_.Get(); }
  const std::shared_ptr<level::IActor>& LineActor() const { return lineActor_; }
  bool Done() const { return done_; }
  bool CompleteAfterFingerUp() const { return completeAfterFingerUp_; }
  bool BrushUIActive() const { return brushUIActive_; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleFingerDown();
  void HandleFingerUpdate(const engine::Finger& finger);
  void HandleFingerUp();
  void ShowBrush(bool show);
  // Sets an actor's scale at once; each id's two commands are made once and run again, so
  // touches do not pile up cancel listeners.
  void ScaleAtOnce(const std::string& id, bool show);
  engine::Task<void> ReturnTutorialLater(std::string id);

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  level::WorldRef world_;
  float lineWidth_;
  std::string pointNamePrefix_;
  engine::Vec3 checkBoxSize_;
  engine::Color color_;
  std::vector<engine::Vec2> points_;
  std::vector<CheckBoundState> bounds_;
  engine::Ref<engine::LineRenderer> lineRenderer_;
  std::shared_ptr<level::IActor> lineActor_;
  bool done_ = false;
  bool completeAfterFingerUp_ = false;
  std::shared_ptr<const game::ActorData> lineData_;
  engine::CancellationTokenSource cancelSource_;
  std::shared_ptr<services::IVibrationService> vibrationService_;
  std::shared_ptr<level::IActor> actorBrushUI_;
  float brushUIOffsetX_ = 0.0f;
  float brushUIOffsetY_ = 0.0f;
  float headerOffsetX_ = 0.0f;
  float headerOffsetY_ = 0.0f;
  bool brushUIActive_ = false;
  std::string idTutorial_;
  std::vector<std::string> idsTut_;
  std::map<std::string, std::shared_ptr<BaseCommand>> showCommands_;
  std::map<std::string, std::shared_ptr<BaseCommand>> hideCommands_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
