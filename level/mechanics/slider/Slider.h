#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/drag/MechanicSupport.h"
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

// A vertical reel the player turns with a finger, like one wheel of a fruit machine: three
// cells slide behind a border, each showing one image of the script's cycle, and the puzzle
// is solved when the cell with the winning image stands in the border. Everything is built
// of actors whose ids end with the slider's id S: the root S, the border, the marks and the
// images (template id + S) and the cells (background id + "__1" + S, "__2" + S, "__3" + S).
// The level's layout gives the reel's point and, for every actor but the root and the cells,
// a point named its id + "_01".
//
// While the reel moves, the win needs the winning cell within 0.05 of the border's centre
// line; at a release, within one border height, after which the reel glides (0.3 s) to
// centre it. Both checks take the winning image by its template id (SetSliderComplete), or
// by the image actor's full id. The reel's actors stay after completion; undo clears the
// flag, and a second run builds a second reel under the same ids.
class Slider : public AutoCancelCommand {
  KELVRA_COMMAND(Slider)

public:
  static constexpr float kReleaseGlideSeconds = 0.3f;
  static constexpr float kDragBandHeight = 0.1f;

  // A cell: its background and the image shown in it (null until one is placed).
  struct Data {
    std::shared_ptr<level::IActor> Background;
    std::shared_ptr<level::IActor> Image;
  };
  // Where a new cell goes from its reference cell.
  enum class DIRECTION { BELOW = -1, ABOVE = 1, CURRENT = 0 };

  Slider(std::shared_ptr<const level::CommandFactory> cmdFactory, level::WorldRef world, std::string id);

  std::shared_ptr<Slider> SetPosition(std::string idPointName);
  std::shared_ptr<Slider> SetRotate(float angle);
  // Kept, never read: the reel follows the finger.
  std::shared_ptr<Slider> SetSpeed(float speed);
  // A sorting order for the cells; the images, border and marks go 1, 2 and 3 above it.
  std::shared_ptr<Slider> SetSortingLayer(int sortingOrder);
  std::shared_ptr<Slider> SetSliderComplete(std::string idComplete);
  std::shared_ptr<Slider> AddBackground(std::string idBackground);
  std::shared_ptr<Slider> AddBorder(std::string idBorder);
  std::shared_ptr<Slider> AddImage(std::string idImage);
  std::shared_ptr<Slider> AddTrueMark(std::string idImg);
  std::shared_ptr<Slider> AddFalseMark(std::string idImg);
  void Cancel() noexcept override;

  const std::string& Id() const { return id_; }
  const std::vector<std::string>& IdImages() const { return idImages_; }
  const std::string& IdTruemark() const { return idTruemark_; }
  const std::string& IdFalseMark() const { return idFalseMark_; }
  const std::string& IdBorder() const { return idBorder_; }
  const std::string& IdPointName() const { return idPointName_; }
  float Angle() const { return angle_; }
  float Speed() const { return speed_; }
  int SortingOrder() const { return sortingOrder_; }
  const std::string& IdSliderComplete() const { return idSliderComplete_; }
  bool Complete() const { return complete_; }
  int LastIndexImage() const { return lastIndexImage_; }
  // The cells from the top of the reel to the bottom; empty before a run.
  const std::list<std::shared_ptr<Data>>& Cells() const { return listBg_; }
  engine::Transform* Content() const { return sliderContent_.Get(); }
  const level::Bounds& BoundBorder() const { return boundBorder_; }
  const level::Bounds& BoundCheckWin() const { return boundCheckWin_; }
  const level::Bounds& BoundCheckWinUp() const { return boundCheckWinUp_; }

  // The drag check: a cell in the narrow band shows the winning image.
  bool CheckStateSlider() const;

protected:
  void TakeOwnCancellation() override { cancellationTokenSource_ = OwnSource(cancellationTokenSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override;

private:
  engine::Task<std::shared_ptr<level::IActor>> CreateImage(std::string templateId, std::string parent, int order,
                                                           std::string idSpawn = {});
  engine::Task<std::shared_ptr<level::IActor>> CreateSliderChild(DIRECTION direction, std::string name,
                                                                 std::shared_ptr<level::IActor> reference = nullptr);
  engine::Task<void> UpdateSlider(int direction);
  engine::Task<void> MoveNodeSlider(engine::Vec3 step, std::shared_ptr<Data> from, std::shared_ptr<Data> to,
                                    level::Bounds toBounds);
  bool IsWinningImage(const std::shared_ptr<level::IActor>& image) const;
  void ShowWin();
  void HandleFingerDown();
  void HandleFingerUpdate(const engine::Finger& finger);
  void HandleFingerUp();

  std::shared_ptr<level::IActor> actorParent_;
  bool complete_ = false;
  engine::CancellationTokenSource cancellationTokenSource_;
  std::vector<std::string> idImages_;
  std::string idTruemark_;
  std::string idFalseMark_;
  float angle_ = 0.0f;
  float speed_ = 0.0f;
  int sortingOrder_ = 0;
  std::string idSliderComplete_;
  std::string idBackground_;
  std::string idBorder_;
  std::string idPointName_;
  int lastIndexImage_ = 0;
  engine::Ref<engine::Transform> sliderContent_;
  // A list so that a cell taken from one end and put at the other stays the same cell;
  // no iterator into it is kept across a wait.
  std::list<std::shared_ptr<Data>> listBg_;
  level::Bounds boundBorder_;
  level::Bounds boundCheckWin_;
  level::Bounds boundCheckWinUp_;
  std::shared_ptr<const level::CommandFactory> cmdFactory_;
  level::WorldRef world_;
  std::string id_;
  std::shared_ptr<const game::ActorData> actorData_;
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
