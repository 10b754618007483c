#include "level/runtime/commands/CommandNesting.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/script/LuaState.h"
#include "level/runtime/commands/BaseCommand.h"

namespace level::commands {
namespace {

// What the check of one command is charged to a script that asked for it, in VM
// instructions: roughly what the same walk would cost in Lua. Scripts build trees one Add
// at a time, and each Add walks what it adds; without a charge, adding a large tree over
// and over would be cheap for the script and endless for the game.
constexpr std::uint64_t kCheckCostPerCommand = 10;

// The level of the composite whose child is being started (main thread only).
int currentLevel = 0;

// The cancel walk under way, if any: the child lists it has passed, and how deep it is.
struct CancelWalk {
  std::unordered_set<const void*> passed;
  int depth = 0;
};
CancelWalk* cancelWalk = nullptr;

std::string TooDeepText() { return "commands cannot be nested more than " + std::to_string(kMaxNesting) + " deep"; }

// Walks what `child` holds, the child being one level below its holder (level 1).
// `holder` is the holder's children identity, or null for a command not built yet.
void Walk(const void* holder, std::string_view holderName, const ICommand* child) {
  if (!child) return;
  struct Entry {
    const ICommand* command;
    int level;
  };
  std::vector<Entry> pending{{child, 2}};
  std::unordered_set<const void*> seen;
  while (!pending.empty()) {
    const Entry entry = pending.back();
    pending.pop_back();
    const auto* command = dynamic_cast<const BaseCommand*>(entry.command);
    if (!command) continue; // another kind of command holds nothing we could know of
    engine::script::ChargeRunningScript(kCheckCostPerCommand);
    const void* identity = command->ChildrenIdentity();
    if (identity == holder) {
      throw std::invalid_argument(std::string(holderName) +
                                  " cannot hold a command that holds it: a command tree must not contain itself");
    }
    if (!seen.insert(identity).second) continue;
    bool holds = false;
    command->VisitChildren([&](const ICommand* grandchild) {
      if (!grandchild) return;
      holds = true;
      pending.push_back({grandchild, entry.level + 1});
    });
    if (holds && entry.level > kMaxNesting) throw std::invalid_argument(TooDeepText());
  }
}

} // namespace

void CheckCanHold(const BaseCommand& holder, const ICommand* child) {
  Walk(holder.ChildrenIdentity(), holder.TypeName(), child);
}

void CheckNestingDepth(const ICommand* child) { Walk(nullptr, {}, child); }

NestingLevel::NestingLevel() : level_(currentLevel + 1) {
  if (level_ > kMaxNesting) throw std::runtime_error(TooDeepText());
}

NestingLevel::Scope::Scope(int level) : previous_(currentLevel) { currentLevel = level; }

NestingLevel::Scope::~Scope() { currentLevel = previous_; }

void CancelChildren(const void* store, const std::vector<std::shared_ptr<BaseCommand>>& children) noexcept {
  CancelWalk own;
  struct Outermost {
    bool active;
    ~Outermost() {
      if (active) cancelWalk = nullptr;
    }
  } outermost{cancelWalk == nullptr};
  if (outermost.active) cancelWalk = &own;
  CancelWalk& walk = *cancelWalk;
  if (walk.depth >= kMaxNesting) return;
  try {
    if (!walk.passed.insert(store).second) return;
  } catch (...) {
    // Without memory for the note, the children are cancelled again: harmless.
  }
  ++walk.depth;
  // A copy: a child's Cancel must not be able to disturb the walk.
  const std::vector<std::shared_ptr<BaseCommand>> copy = children;
  for (const auto& child : copy) {
    if (child) child->Cancel();
  }
  --walk.depth;
}

void ReleaseChain(std::vector<std::shared_ptr<ICommand>> commands) noexcept {
  while (!commands.empty()) {
    std::shared_ptr<ICommand> next = std::move(commands.back());
    commands.pop_back();
    if (next.use_count() == 1) {
      if (auto* command = dynamic_cast<BaseCommand*>(next.get())) command->TakeChildren(commands);
    }
    next.reset();
  }
}

} // namespace level::commands
