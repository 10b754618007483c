/*
 * Runs the connect-in-order puzzle as a command: it builds the overlay, hands the joined keys and
 * itself to the overlay's view, then waits. The view does the playing and calls MarkComplete on a
 * win, which sets the flag the wait watches.
 */
#include "level/mechanics/points/ConnectPoints.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/mechanics/points/ConnectPointsView.h"

namespace level::mechanics {

ConnectPoints::ConnectPoints(std::string id, const std::string& row1, const std::string& row2, const std::string& row3,
                             const std::string& row4, level::WorldRef world)
    : lineCorrectOrder_(row1 + "-" + row2 + "-" + row3 + "-" + row4), world_(std::move(world)),
      connectPointsData_(std::make_shared<const game::ActorData>(std::move(id), "ConnectPoints", kOverlayPath,
                                                                 std::vector<std::string>{})) {}

engine::Task<void> ConnectPoints::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  auto actor = world_->BuildActor(connectPointsData_->Id(), connectPointsData_);
  engine::GameObject* object = actor ? actor->SceneObject() : nullptr;
  // Fails here instead of waiting: without an overlay and its view nothing would ever set
  // complete_.
  if (object == nullptr) throw std::runtime_error("ConnectPoints: the overlay was not built");
  if (engine::Transform* root = world_->Root()) object->GetTransform()->SetParent(root, true);
  auto* view = object->GetComponentInChildren<ConnectPointsView>(true);
  if (view == nullptr) throw std::runtime_error("ConnectPoints: the overlay has no points grid");
  auto self = SelfAs<ConnectPoints>();
  // Keys go in before the wait, row after row: rows "1-2" and "0-win" begin the string
  // "1-2-0-win".
  view->InitKeyCorrect(lineCorrectOrder_, self);
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
}

void ConnectPoints::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
}

} // namespace level::mechanics
