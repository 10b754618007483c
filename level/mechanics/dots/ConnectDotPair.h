#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "level/mechanics/HeldCommands.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/dots/DotConnector.h"
#include "level/mechanics/drag/MechanicSupport.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/commands/AutoCancelCommand.h"
#include "level/runtime/world/World.h"

namespace level {
class CommandFactory;
}

namespace level::mechanics {

// Join pairs of dots by drawing a line from one dot to its partner, pairs in any order. The
// dots are the layout points named prefix_Kind_Pair[_Colour] (Kind "Start" marks a start dot,
// Pair is the pair's number, Colour the line's hex colour, black without one); either dot of
// a pair can begin its line, and the pair joins as soon as the finger comes within
// `dropZoneRadius` of the partner. Joined lines sort 1, 2, 3… in the order they were joined,
// lines still drawn sort 10. Every line empties when the mechanic completes or is cancelled.
//
// Tutorials: the k-th AddTutorial belongs to pair k; joining pair n cancels tutorial n, runs
// the n-th AddCommandDoneSingle, removes tutorial n's actor and starts tutorial n + 1 when its
// actor is there.
class ConnectDotPair : public AutoCancelCommand {
  KELVRA_COMMAND(ConnectDotPair)

public:
  static constexpr int kDrawingOrder = 10;

  ConnectDotPair(std::shared_ptr<const level::CommandFactory> commandFactory, std::string id, level::WorldRef world,
                 std::string dotNamePrefix, float lineWidth, float dropZoneRadius);

  std::shared_ptr<ConnectDotPair> AddTutorial(std::shared_ptr<BaseCommand> commandTut, const std::string& idTut);
  std::shared_ptr<ConnectDotPair> AddCommandDoneSingle(std::shared_ptr<BaseCommand> cmd);
  void Cancel() noexcept override;

  // The line of a pair, or null.
  engine::LineRenderer* Line(int pairId) const;
  const std::set<int>& CompletePairs() const { return completePairs_; }
  bool InProgress() const { return inProgress_; }

  void VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const override;
  const void* ChildrenIdentity() const override { return listTut_.Identity(); }
  void TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept override;

protected:
  void TakeOwnCancellation() override { cancelSource_ = OwnSource(cancelSource_); }
  engine::Task<void> OnExecute() override;
  engine::Task<void> OnUndo() override { co_return; }

private:
  void HandleDotSelected(DotConnector& dot);
  void HandleFingerUpdate(engine::Finger& finger);
  void HandleFingerUp();
  void TutorialStep(int pairId);
  DotConnector* Partner(const DotConnector& dot) const;
  void EmptyLines() noexcept;

  std::shared_ptr<const level::CommandFactory> commandFactory_;
  std::string id_;
  level::WorldRef world_;
  std::string dotNamePrefix_;
  float lineWidth_;
  float dropZoneRadius_;
  std::map<int, engine::Ref<engine::LineRenderer>> lines_;
  bool complete_ = false;
  std::shared_ptr<level::IActor> actor_;
  engine::Ref<engine::LineRenderer> currentLine_;
  engine::Ref<DotConnector> startConnector_;
  std::vector<engine::Ref<DotConnector>> connectors_;
  std::set<int> completePairs_;
  bool inProgress_ = false;
  engine::CancellationTokenSource cancelSource_;
  HeldCommands listTut_;
  std::vector<std::string> listTutId_;
  int sortingOrderLine_ = 1;
  HeldCommands listCmdsDoneSingle_;
  std::shared_ptr<std::vector<engine::Subscription>> dotSubscriptions_ =
      std::make_shared<std::vector<engine::Subscription>>();
  FingerHandlers fingerHandlers_;
};

} // namespace level::mechanics
