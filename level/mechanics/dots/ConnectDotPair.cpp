/*
 * Runs a puzzle in which the player drags a line from one dot to the other dot of the same pair.
 * OnExecute builds a connector for each matching world point and one line per pair number, then
 * waits on a flag. Selecting a dot starts a drag, finger updates move the line's end and close the
 * pair when it comes near the partner, and lifting the finger drops an unfinished line. The start
 * dot, current line and set of finished pairs carry the state between these handlers. The flag is
 * raised when there are as many finished pairs as lines.
 */
#include "level/mechanics/dots/ConnectDotPair.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "framework/utils/ColorExtension.h"
#include "framework/utils/InvariantNumber.h"
#include "level/commands/motion/MotionSupport.h"
#include "level/runtime/factory/CommandFactory.h"

namespace level::mechanics {
namespace {

struct DotName {
  bool start = false;
  int pairId = 0;
  engine::Color colour = engine::Color::Black();
};

// The parts are views into the given text, so that text must outlive them. Neighbouring separators
// give an empty part, and a text without any comes back as one part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// "Dot_Start_3_FF0000" is a start dot of pair 3 with FF0000 as its colour. The first part is not
// checked. The colour is read only when there are exactly four parts; otherwise it stays black. A
// missing or unreadable pair number throws.
DotName ReadDotName(const std::string& name) {
  const std::vector<std::string_view> parts = Split(name, '_');
  DotName dot;
  if (parts.size() < 3 || !framework::InvariantNumber::TryParse(parts[2], dot.pairId)) {
    throw std::runtime_error("Dot " + name + " has no pair number");
  }
  dot.start = parts[1] == "Start";
  if (parts.size() == 4) dot.colour = framework::ColorExtension::HexToColor(parts[3]);
  return dot;
}

} // namespace

ConnectDotPair::ConnectDotPair(std::shared_ptr<const level::CommandFactory> commandFactory, std::string id,
                               level::WorldRef world, std::string dotNamePrefix, float lineWidth, float dropZoneRadius)
    : commandFactory_(std::move(commandFactory)), id_(std::move(id)), world_(std::move(world)),
      dotNamePrefix_(std::move(dotNamePrefix)), lineWidth_(lineWidth), dropZoneRadius_(dropZoneRadius) {}

std::shared_ptr<ConnectDotPair> ConnectDotPair::AddTutorial(std::shared_ptr<BaseCommand> commandTut,
                                                            const std::string& idTut) {
  // The command and its id are added together because TutorialStep uses one index for both lists.
  // Pair 1 belongs to index 0, so tutorials must be added in the order of pair numbers.
  listTut_.Add(*this, std::move(commandTut));
  listTutId_.push_back(idTut);
  return SelfAs<ConnectDotPair>();
}

std::shared_ptr<ConnectDotPair> ConnectDotPair::AddCommandDoneSingle(std::shared_ptr<BaseCommand> cmd) {
  listCmdsDoneSingle_.Add(*this, std::move(cmd));
  return SelfAs<ConnectDotPair>();
}

engine::LineRenderer* ConnectDotPair::Line(int pairId) const {
  auto found = lines_.find(pairId);
  return found == lines_.end() ? nullptr : found->second.Get();
}

engine::Task<void> ConnectDotPair::OnExecute() {
  cancelSource_.Token().ThrowIfCancellationRequested();
  actor_ = RequireActor(world_, id_);
  engine::Transform* graphic = actor_->Graphic().GraphicRoot();
  // An actor without a graphic root carries the dots on its own transform.
  if (graphic == nullptr) graphic = &RequireTransform(*actor_);
  const std::vector<WorldPoint> points = world_->FindPoints(dotNamePrefix_);
  connectors_.clear();
  connectors_.reserve(points.size());

  if (!listTut_.Empty() && listTut_.At(0)) listTut_.At(0)->Execute().Forget();

  auto self = SelfAs<ConnectDotPair>();
  // The handlers hold the command weakly, so their subscriptions do not keep it alive, and a late
  // event finds nothing to call.
  std::weak_ptr<ConnectDotPair> weak = self;
  engine::Scene* scene = graphic->Owner()->GetScene();
  for (const WorldPoint& point : points) {
    const DotName name = ReadDotName(point.Name());
    engine::GameObject* object = scene->CreateGameObject(point.Name());
    auto* dot = object->AddComponent<DotConnector>();
    connectors_.emplace_back(dot);
    object->GetTransform()->SetParent(graphic, true);
    object->GetTransform()->SetPosition(point.Position());
    dot->BuildDot(name.pairId, name.start);
    dotSubscriptions_->push_back(dot->OnSelected.Subscribe([weak](DotConnector& selected) {
      if (auto command = weak.lock()) command->HandleDotSelected(selected);
    }));
    // Both dots of a pair share one line, so the first dot met creates it and its name decides the
    // colour.
    if (lines_.contains(name.pairId)) continue;
    engine::GameObject* lineObject = scene->CreateGameObject("LineConnect" + std::to_string(name.pairId));
    lineObject->GetTransform()->SetParent(world_->Root(), true);
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    // With no points nothing is drawn until a dot is selected.
    line->SetPositionCount(0);
    line->SetMaterial(engine::Material::Create("Sprites/Default"));
    line->SetStartWidth(lineWidth_);
    line->SetEndWidth(lineWidth_);
    line->SetUseWorldSpace(true);
    line->SetAlignment(engine::LineRenderer::Alignment::View);
    line->SetSortingLayerName("Line");
    line->SetSortingOrder(kDrawingOrder);
    line->SetStartColor(name.colour);
    line->SetEndColor(name.colour);
    lines_.emplace(name.pairId, line);
  }

  fingerHandlers_.OnUpdate([weak](engine::Finger& finger) {
    if (auto command = weak.lock()) command->HandleFingerUpdate(finger);
  });
  fingerHandlers_.OnUp([weak](engine::Finger&) {
    if (auto command = weak.lock()) command->HandleFingerUp();
  });
  // Any press removes the mechanic hint, whether or not it hits a dot.
  fingerHandlers_.OnDown([weak](engine::Finger&) {
    auto command = weak.lock();
    if (command && command->commandFactory_) RemoveMechanicHint(*command->commandFactory_).Forget();
  });

  // The coroutine rests here while the handlers do the work. Once the flag is set, the finger
  // handlers and dot subscriptions are released and the finished lines are cleared as well.
  auto wait = engine::WaitForFlag(FlagOf(complete_), cancelSource_.Token());
  co_await wait;
  fingerHandlers_.Reset();
  dotSubscriptions_->clear();
  EmptyLines();
}

void ConnectDotPair::HandleDotSelected(DotConnector& dot) {
  // One drag at a time, and a finished pair cannot be started again. Either dot of a pair may
  // begin the drag.
  if (inProgress_ || completePairs_.contains(dot.PairId())) return;
  engine::LineRenderer* line = Line(dot.PairId());
  if (line == nullptr) return;
  startConnector_ = &dot;
  currentLine_ = line;
  inProgress_ = true;
  line->SetPositionCount(2);
  // Both ends start on the dot, so the line has no length until the finger moves.
  line->SetPosition(0, dot.Position());
  line->SetPosition(1, dot.Position());
}

// Gives the first other living dot with the same pair number, or null when there is none.
DotConnector* ConnectDotPair::Partner(const DotConnector& dot) const {
  for (const engine::Ref<DotConnector>& ref : connectors_) {
    DotConnector* other = ref.Get();
    if (other != nullptr && other != &dot && other->PairId() == dot.PairId()) return other;
  }
  return nullptr;
}

void ConnectDotPair::HandleFingerUpdate(engine::Finger& finger) {
  engine::LineRenderer* line = currentLine_.Get();
  DotConnector* start = startConnector_.Get();
  // Once the pair is finished, further movement of the same finger must not pull the line's end
  // off the partner.
  if (line == nullptr || start == nullptr || completePairs_.contains(start->PairId())) return;
  auto world = world_.Lock();
  engine::Camera* camera = world ? world->Camera() : nullptr;
  if (camera == nullptr) return;
  const engine::Vec3 p = camera->ScreenToWorldPoint({finger.screenPosition.x, finger.screenPosition.y, 0});
  line->SetPosition(1, {p.x, p.y, 0});
  DotConnector* end = Partner(*start);
  if (end == nullptr) return;
  const engine::Vec2 gap = end->Position().xy() - p.xy();
  // Compares squares, which avoids a root. With a radius of 5, a gap of (3, 4) gives 25 against 25
  // and still counts as a hit.
  if (gap.SqrLength() > dropZoneRadius_ * dropZoneRadius_) return;

  const int pairId = start->PairId();
  TutorialStep(pairId);
  completePairs_.insert(pairId);
  inProgress_ = false;
  // Snaps the end from the finger's place to the centre of the partner.
  line->SetPosition(1, end->Position());
  end->Complete();
  start->Complete();
  line->SetSortingOrder(sortingOrderLine_++);
  // There is one line per pair number, so equal counts mean all pairs are joined. This needs two
  // dots for each number, since a dot without a partner cannot finish its pair.
  if (completePairs_.size() == lines_.size()) complete_ = true;
}

void ConnectDotPair::HandleFingerUp() {
  engine::LineRenderer* line = currentLine_.Get();
  DotConnector* start = startConnector_.Get();
  if (line == nullptr || start == nullptr) return;
  inProgress_ = false;
  // A finished pair keeps its line; an unfinished one is emptied and can be tried again. Dropping
  // the start dot makes later finger updates return early.
  if (!completePairs_.contains(start->PairId())) line->SetPositionCount(0);
  startConnector_.Reset();
}

// Finishing pair 2 cancels the tutorial at index 1, runs the done command there and removes that
// tutorial's actor, then starts the tutorial at index 2. The next one starts only if both lists
// reach that far and its actor is in the world.
void ConnectDotPair::TutorialStep(int pairId) {
  if (listTut_.Empty()) return;
  const auto index = static_cast<std::size_t>(pairId - 1);
  if (pairId >= 1) {
    if (auto tutorial = listTut_.At(index)) tutorial->Cancel();
    if (auto done = listCmdsDoneSingle_.At(index)) done->Execute().Forget();
    auto world = world_.Lock();
    if (index < listTutId_.size() && world && world->HasActor(listTutId_[index]) && commandFactory_) {
      commandFactory_->RemoveActor(listTutId_[index])->Execute().Forget();
    }
  }
  const auto next = static_cast<std::size_t>(pairId);
  auto world = world_.Lock();
  if (pairId >= 0 && next < listTut_.Size() && next < listTutId_.size() && world && world->HasActor(listTutId_[next])) {
    if (auto tutorial = listTut_.At(next)) tutorial->Execute().Forget();
  }
}

// Removes the points but keeps the line objects; lines already destroyed are skipped.
void ConnectDotPair::EmptyLines() noexcept {
  for (auto& [pairId, ref] : lines_) {
    if (engine::LineRenderer* line = ref.Get()) line->SetPositionCount(0);
  }
}

// Releases the finger handlers and clears the lines itself, because the cleanup after the wait in
// OnExecute is reached only when the wait ends normally.
void ConnectDotPair::Cancel() noexcept {
  AutoCancelCommand::Cancel();
  cancelSource_.Cancel();
  fingerHandlers_.Reset();
  EmptyLines();
}

// Covers the same two lists as TakeChildren, in the same order; a further list of child commands
// has to be added to both.
void ConnectDotPair::VisitChildren(const std::function<void(const level::commands::ICommand*)>& visit) const {
  listTut_.Visit(visit);
  listCmdsDoneSingle_.Visit(visit);
}

void ConnectDotPair::TakeChildren(std::vector<std::shared_ptr<level::commands::ICommand>>& out) noexcept {
  listTut_.TakeAll(out);
  listCmdsDoneSingle_.TakeAll(out);
}

} // namespace level::mechanics
