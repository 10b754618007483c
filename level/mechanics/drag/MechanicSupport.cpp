/*
 * Shared plumbing for touch-driven mechanics: flat box tests, a point lookup that fails early,
 * template runs and handler bookkeeping. SelectTemplates owns two templates and, through a
 * TemplateCopy for each, the last copy started from them; a new run cancels the copy before it.
 * InputHandlers ties a command to one actor's input and needs Make before Add, since Make builds
 * the callbacks that Add registers and Remove looks for. FingerHandlers listens to the global
 * finger events instead and keeps its subscriptions in a list that its copies can share.
 */
#include "level/mechanics/drag/MechanicSupport.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Finger.h"
#include "engine/input/Fingers.h"
#include "framework/ServiceLocator.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/commands/CommandNesting.h"
#include "level/runtime/factory/CommandFactory.h"
#include "level/runtime/world/World.h"
#include "services/vibration/IVibrationService.h"

namespace level::mechanics {

// The point's own z is dropped. A point (2, 3, 7) with offset (1, -1) and size (4, 2) gives centre
// (3, 2, 0), so x runs from 1 to 5 and y from 1 to 3.
level::Bounds MakeZone(engine::Vec3 point, engine::Vec2 offset, engine::Vec2 size) {
  return level::Bounds{engine::Vec3(point.x + offset.x, point.y + offset.y, 0.0f), engine::Vec3(size.x, size.y, 0.0f)};
}

// Depth is left as it is, so a flat zone from MakeZone stays flat and still passes the z test in
// ZoneContains.
level::Bounds GrowZone(const level::Bounds& zone, float grow) {
  return level::Bounds{zone.center, engine::Vec3(zone.size.x + grow, zone.size.y + grow, zone.size.z)};
}

bool ZoneContains(const level::Bounds& zone, engine::Vec3 position) {
  const engine::Vec3 min = zone.Min();
  const engine::Vec3 max = zone.Max();
  // Depth is not part of the game: the position is taken at z = 0.
  return min.x <= position.x && position.x <= max.x && min.y <= position.y && position.y <= max.y && min.z <= 0.0f &&
         0.0f <= max.z;
}

engine::Vec3 RequirePoint(const level::World& world, const std::string& pointName) {
  const level::WorldPoint point = world.FindPoint(pointName); // logs a missing point
  if (point.IsNull()) throw std::invalid_argument("Point not found: " + pointName);
  return point.Position();
}

engine::Task<void> RemoveMechanicHint(const level::CommandFactory& factory) {
  const auto& world = factory.GetWorld();
  // Every touch may ask for the removal, so the HasActor test turns the calls after the first
  // removal into finished tasks.
  if (!world || !world->HasActor(kMechanicHintId)) return engine::Task<void>::CompletedTask();
  return factory.RemoveActor(kMechanicHintId)->Execute();
}

void PlayWeakVibration() {
  if (auto vibration = framework::ServiceLocator::GetService<services::IVibrationService>()) vibration->PlayLoopWeak();
}

engine::Task<void> TemplateCopy::RunFresh(const std::shared_ptr<level::commands::BaseCommand>& templateCommand) {
  if (current_) current_->Cancel();
  // current_ still points at the cancelled copy on this path, so Current() goes on returning it.
  if (!templateCommand) return engine::Task<void>::CompletedTask();
  current_ = templateCommand->CloneWithOwnCancellation();
  // Held here for the run: a later select may replace current_ while this copy still runs.
  std::shared_ptr<level::commands::BaseCommand> copy = current_;
  return copy->Execute();
}

void TemplateCopy::Cancel() noexcept {
  if (current_) current_->Cancel();
}

// Moves the templates and copies into one list for ReleaseChain. If TakeAll finds no memory the
// list stays empty, and the members are destroyed in the usual way.
SelectTemplates::~SelectTemplates() {
  std::vector<std::shared_ptr<ICommand>> doomed;
  TakeAll(doomed);
  level::commands::ReleaseChain(std::move(doomed));
}

void SelectTemplates::SetSelect(const BaseCommand& holder, std::shared_ptr<BaseCommand> command) {
  // Checked before the move: a throw leaves the former template in place.
  level::commands::CheckCanHold(holder, command.get());
  select_ = std::move(command);
}

void SelectTemplates::SetDeselect(const BaseCommand& holder, std::shared_ptr<BaseCommand> command) {
  level::commands::CheckCanHold(holder, command.get());
  deselect_ = std::move(command);
}

void SelectTemplates::CancelCopies() noexcept {
  std::vector<std::shared_ptr<BaseCommand>> copies;
  try {
    // Building the list allocates and may throw, which must not escape a noexcept function; the
    // fallback cancels directly in the same order. The list also keeps both copies alive while
    // they are being cancelled.
    copies = {deselectCopy_.Current(), selectCopy_.Current()};
  } catch (...) {
    deselectCopy_.Cancel();
    selectCopy_.Cancel();
    return;
  }
  level::commands::CancelChildren(this, copies);
}

// Unset templates and copies are passed on as null, so the visitor has to accept null.
void SelectTemplates::Visit(const std::function<void(const ICommand*)>& visit) const {
  visit(select_.get());
  visit(deselect_.get());
  visit(selectCopy_.Current().get());
  visit(deselectCopy_.Current().get());
}

void SelectTemplates::TakeAll(std::vector<std::shared_ptr<ICommand>>& out) noexcept {
  try {
    // Room for all four is made first, so no push_back below has to allocate after something has
    // been moved. Moved pointers are left null, and a second call adds nothing.
    out.reserve(out.size() + 4);
  } catch (...) {
    return; // without memory, they go the ordinary way
  }
  for (std::shared_ptr<BaseCommand>* held : {&select_, &deselect_}) {
    if (*held) out.push_back(std::move(*held));
  }
  for (TemplateCopy* copy : {&selectCopy_, &deselectCopy_}) {
    if (auto current = copy->Take()) out.push_back(std::move(current));
  }
}

void InputHandlers::Add(level::IInput& input) const {
  input.AddOnSelected(selected_);
  input.AddOnDeselected(deselected_);
}

void InputHandlers::Remove(level::IInput& input) const noexcept {
  // No owner means Make has not run, so there are no callbacks to look for.
  if (owner_ == nullptr) return;
  input.RemoveOnSelected(selected_);
  input.RemoveOnDeselected(deselected_);
}

void FingerHandlers::OnDown(Handler handler) { Add(Kind::Down, std::move(handler)); }
void FingerHandlers::OnUpdate(Handler handler) { Add(Kind::Update, std::move(handler)); }
void FingerHandlers::OnUp(Handler handler) { Add(Kind::Up, std::move(handler)); }

void FingerHandlers::Add(Kind kind, Handler handler) {
  engine::Fingers* fingers = engine::Fingers::Current();
  if (fingers == nullptr) {
    engine::Log::Warning("No fingers are running: a mechanic waits for touches that cannot come");
    return;
  }
  // The list is made at the first add. Copies of this object taken after that share it; copies
  // taken earlier make their own.
  if (!subscriptions_) subscriptions_ = std::make_shared<std::vector<engine::Subscription>>();
  engine::Event<engine::Finger&>& event = kind == Kind::Down     ? fingers->OnFingerDown
                                          : kind == Kind::Update ? fingers->OnFingerUpdate
                                                                 : fingers->OnFingerUp;
  subscriptions_->push_back(event.Subscribe(std::move(handler)));
}

// Works on the shared list, so handlers added through a copy that shares it go too. The list
// object itself stays, ready for the next Add.
void FingerHandlers::Reset() noexcept {
  if (!subscriptions_) return;
  // Taken out first: ending a subscription must not walk a list that is being cleared.
  std::vector<engine::Subscription> ended = std::move(*subscriptions_);
  subscriptions_->clear();
  ended.clear();
}

} // namespace level::mechanics
