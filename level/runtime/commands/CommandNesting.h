#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "level/runtime/commands/ICommand.h"

// What keeps a command tree a tree of bounded depth. Scripts build the trees, and a tree
// that holds itself would run, cancel and destroy itself by endless recursion (and never
// be freed), while one nested too deep overflows the stack doing any of these.
namespace level::commands {

class BaseCommand;

// Composites nested inside one another, more than any level needs and few enough that a
// run, a cancel or a release of the deepest tree stays well within the stack.
inline constexpr int kMaxNesting = 256;

// Throws std::invalid_argument when `holder` may not take `child`: when the child is the
// holder or holds it at any depth (a clone holds what its original holds), or when it
// nests composites more than kMaxNesting deep. A null child passes: it fails the run.
// The walk is charged to the script that asked for it, if one is running.
void CheckCanHold(const BaseCommand& holder, const ICommand* child);
// The same for a command that is being built around `child`, which cannot hold it yet.
void CheckNestingDepth(const ICommand* child);

// The nesting level of a composite's run: one deeper than the composite whose run started
// it (a root's is 1), whether it started at once or after a wait. Made first thing in the
// run, while the parent's level is the current one.
class NestingLevel {
public:
  // Throws std::runtime_error when the run would be deeper than kMaxNesting.
  NestingLevel();

  // Calls `start` (a child's Execute or Undo) with this level as the current one.
  template <class F> decltype(auto) Enter(F&& start) const {
    const Scope scope(level_);
    return std::forward<F>(start)();
  }

private:
  class Scope {
  public:
    explicit Scope(int level);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    int previous_;
  };
  int level_;
};

// Passes a Cancel that reached a composite on to its children, whose list `store` names.
// One cancel walk passes each list once (a second Cancel has no effect anyway, and a tree
// that shares children would otherwise cancel them once per path), and goes no deeper than
// kMaxNesting, below which nothing of this tree can be running.
void CancelChildren(const void* store, const std::vector<std::shared_ptr<BaseCommand>>& children) noexcept;

// Releases commands one at a time: before the last owner lets a command go, its children
// are taken out (BaseCommand::TakeChildren) and released the same way, so that a chain of
// any length goes without recursion. Commands still held elsewhere just lose this owner.
void ReleaseChain(std::vector<std::shared_ptr<ICommand>> commands) noexcept;

// Moves `list` to the end of `out`, as far as memory allows (what stays is released the
// ordinary way).
template <class T>
void MoveChildren(std::vector<std::shared_ptr<T>>& list, std::vector<std::shared_ptr<ICommand>>& out) noexcept {
  try {
    out.reserve(out.size() + list.size());
  } catch (...) {
    return;
  }
  for (auto& child : list) {
    if (child) out.push_back(std::move(child));
  }
  list.clear();
}

// The children of a composite, shared by its clones. `version` changes with every Add, so
// that a run can tell that the list changed under it. The last owner releases the children
// with ReleaseChain.
template <class T> struct ChildStore {
  std::vector<std::shared_ptr<T>> list;
  std::uint64_t version = 0;

  ChildStore() = default;
  explicit ChildStore(std::vector<std::shared_ptr<T>> children) : list(std::move(children)) {}
  ChildStore(const ChildStore&) = delete;
  ChildStore& operator=(const ChildStore&) = delete;
  ~ChildStore() {
    std::vector<std::shared_ptr<ICommand>> doomed;
    MoveChildren(list, doomed);
    ReleaseChain(std::move(doomed));
  }

  // Gives the children to a release when no clone shares them.
  static void TakeFrom(const std::shared_ptr<ChildStore>& store, std::vector<std::shared_ptr<ICommand>>& out) noexcept {
    if (store && store.use_count() == 1) MoveChildren(store->list, out);
  }
};

} // namespace level::commands
