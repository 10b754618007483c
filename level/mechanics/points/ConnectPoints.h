#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationToken.h"
#include "game/data/SheetRecords.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level::mechanics {

// The connect-in-order puzzle: builds the points grid overlay (its template
// "Objects/ConnectPoints/ConnectPointsOverlay") under the world and waits until its view
// reports the win. The four rows of keys are joined with "-", row after row, one key per point
// of the grid. The overlay stays in the world afterwards.
class ConnectPoints : public AutoCancelCommand {
  KELVRA_COMMAND(ConnectPoints)

public:
  static constexpr const char* kOverlayPath = "Objects/ConnectPoints/ConnectPointsOverlay";

  ConnectPoints(std::string id, const std::string& row1, const std::string& row2, const std::string& row3,
                const std::string& row4, level::WorldRef world);
  void Cancel() noexcept override;

  const std::string& LineCorrectOrder() const { return lineCorrectOrder_; }
  const std::shared_ptr<const game::ActorData>& OverlayData() const { return connectPointsData_; }
  bool Complete() const { return complete_; }
  // The view's win.
  void MarkComplete() { complete_ = true; }

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  std::string lineCorrectOrder_;
  level::WorldRef world_;
  std::shared_ptr<const game::ActorData> connectPointsData_;
  bool complete_ = false;
  engine::CancellationTokenSource cancelSource_;
};

} // namespace level::mechanics
