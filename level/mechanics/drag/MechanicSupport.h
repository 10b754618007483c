#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/Callback.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/actors/ActorParts.h"
#include "level/runtime/commands/BaseCommand.h"

namespace engine {
struct Finger;
}

namespace level {
class CommandFactory;
class IInput;
class World;
} // namespace level

// What the interactive mechanics share: their zones, the hint that goes at the first touch,
// the select and deselect templates, the weak pulse, the per-frame wait and the global
// finger handlers.
namespace level::mechanics {

// The actor that ShowMechanicHint puts up and the first touch of a mechanic takes away.
inline constexpr const char* kMechanicHintId = "MechanicHint";

// A drag-family zone: centred on the point moved by `offset`, at z = 0, `size` wide and high
// and 0 deep.
level::Bounds MakeZone(engine::Vec3 point, engine::Vec2 offset, engine::Vec2 size);
// The same centre, `grow` wider and `grow` higher (half of it on each side).
level::Bounds GrowZone(const level::Bounds& zone, float grow);
// Whether (x, y, 0) lies in the box; the edges belong to it.
bool ZoneContains(const level::Bounds& zone, engine::Vec3 position);

// The named point's world position. A missing point fails the run here (the world has
// logged it), so a mechanic never works on the origin by mistake.
engine::Vec3 RequirePoint(const level::World& world, const std::string& pointName);

// When the world has the hint actor, runs the factory's RemoveActor for it and gives that
// run; otherwise a task that has already completed.
engine::Task<void> RemoveMechanicHint(const level::CommandFactory& factory);

// One weak pulse from the vibration service registered now; nothing without one.
void PlayWeakVibration();

// A select or deselect template's copy that is running now. Each run cancels the copy
// before it and starts a fresh shallow copy of the template with no cancel listeners of its
// own. The copy cancels on its own (CloneWithOwnCancellation): cancelling it cannot cut
// the next copy short, and cancelling the template still reaches it.
class TemplateCopy {
public:
  // The run of the new copy; without a template, a completed task (the old copy is still
  // cancelled).
  engine::Task<void> RunFresh(const std::shared_ptr<level::commands::BaseCommand>& templateCommand);
  void Cancel() noexcept;
  const std::shared_ptr<level::commands::BaseCommand>& Current() const { return current_; }
  std::shared_ptr<level::commands::BaseCommand> Take() noexcept { return std::move(current_); }

private:
  std::shared_ptr<level::commands::BaseCommand> current_;
};

// A mechanic's select and deselect templates with the copies of them running now. They are
// commands the mechanic holds (CommandNesting.h): a template may not hold the mechanic, and
// they go without recursion when it goes. A copy (a mechanic's shallow clone) shares them.
class SelectTemplates {
public:
  using BaseCommand = level::commands::BaseCommand;
  using ICommand = level::commands::ICommand;

  SelectTemplates() = default;
  SelectTemplates(const SelectTemplates&) = default;
  SelectTemplates& operator=(const SelectTemplates&) = delete;
  ~SelectTemplates();

  // Stores a template (null clears it). Throws std::invalid_argument, storing nothing,
  // when it would make `holder` contain itself or nest too deep.
  void SetSelect(const BaseCommand& holder, std::shared_ptr<BaseCommand> command);
  void SetDeselect(const BaseCommand& holder, std::shared_ptr<BaseCommand> command);

  const std::shared_ptr<BaseCommand>& Select() const { return select_; }
  const std::shared_ptr<BaseCommand>& Deselect() const { return deselect_; }
  TemplateCopy& SelectCopy() { return selectCopy_; }
  TemplateCopy& DeselectCopy() { return deselectCopy_; }
  const TemplateCopy& SelectCopy() const { return selectCopy_; }
  const TemplateCopy& DeselectCopy() const { return deselectCopy_; }

  // Cancels the deselect copy, then the select copy, as a composite passes a cancel on.
  void CancelCopies() noexcept;

  void Visit(const std::function<void(const ICommand*)>& visit) const;
  void TakeAll(std::vector<std::shared_ptr<ICommand>>& out) noexcept;

private:
  std::shared_ptr<BaseCommand> select_;
  std::shared_ptr<BaseCommand> deselect_;
  TemplateCopy selectCopy_;
  TemplateCopy deselectCopy_;
};

// The select and deselect handlers a mechanic puts on its actor's input. They call the
// command while it lives without keeping it alive, and keep one identity per command object
// (a shallow copy makes its own), so that they can be removed again.
class InputHandlers {
public:
  template <class T> void Make(const std::shared_ptr<T>& self, void (T::*onSelected)(), void (T::*onDeselected)()) {
    if (owner_ == self.get()) return;
    owner_ = self.get();
    std::weak_ptr<T> weak = self;
    selected_ = framework::Callback<>([weak, onSelected] {
      if (auto command = weak.lock()) ((*command).*onSelected)();
    });
    deselected_ = framework::Callback<>([weak, onDeselected] {
      if (auto command = weak.lock()) ((*command).*onDeselected)();
    });
  }
  void Add(level::IInput& input) const;
  // Removing handlers that were never added does nothing.
  void Remove(level::IInput& input) const noexcept;

private:
  framework::Callback<> selected_;
  framework::Callback<> deselected_;
  const void* owner_ = nullptr;
};

// Handlers on the global finger events of Fingers::Current(). Copies share them, as a
// command's shallow copy shares what it refers to. Without fingers nothing is subscribed
// (and a warning says so): no touch can reach the mechanic.
class FingerHandlers {
public:
  using Handler = std::function<void(engine::Finger&)>;

  void OnDown(Handler handler);
  void OnUpdate(Handler handler);
  void OnUp(Handler handler);
  // Removes every handler added here.
  void Reset() noexcept;
  std::size_t Count() const { return subscriptions_ ? subscriptions_->size() : 0; }

private:
  enum class Kind { Down, Update, Up };
  void Add(Kind kind, Handler handler);
  std::shared_ptr<std::vector<engine::Subscription>> subscriptions_;
};

} // namespace level::mechanics
