#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace detail {
// One scope's flag, shared by everything that belongs to it. A scope counts as ended
// when it or any scope it sits in has ended.
struct ScopeState {
  std::string name;
  std::shared_ptr<ScopeState> parent;
  bool ended = false;
  // Event handlers subscribed while it is the ambient scope belong to it.
  bool bindsHandlers = false;

  bool Ended() const {
    for (const ScopeState* s = this; s; s = s->parent.get()) {
      if (s->ended) return true;
    }
    return false;
  }
};

// The scope that new work joins: the one of the coroutine running now, of the handler
// being called, or of the enclosing ScopeGuard. Null is the root, which never ends.
const std::shared_ptr<ScopeState>& AmbientScope();
void SetAmbientScope(std::shared_ptr<ScopeState> scope);
// The nearest ambient scope that binds handlers, or null.
std::shared_ptr<ScopeState> BindingScope();
inline bool AmbientScopeEnded() {
  const auto& scope = AmbientScope();
  return scope && scope->Ended();
}
inline bool ScopeEnded(const std::shared_ptr<ScopeState>& scope) { return scope && scope->Ended(); }
// Bumped whenever a scope ends, so the scheduler knows when to look for stragglers.
std::uint64_t ScopeEndCount();
void NoteScopeEnded();
} // namespace detail

// A handle on a scope, kept by work that belongs to it. The default handle is the root.
class ScopeRef {
public:
  ScopeRef() = default;
  explicit ScopeRef(std::shared_ptr<detail::ScopeState> state) : state_(std::move(state)) {}

  static ScopeRef Current() { return ScopeRef(detail::AmbientScope()); }
  bool Ended() const { return state_ && state_->Ended(); }
  bool IsRoot() const { return state_ == nullptr; }
  const std::shared_ptr<detail::ScopeState>& State() const { return state_; }

private:
  std::shared_ptr<detail::ScopeState> state_;
};

// Makes `scope` the ambient scope until the guard goes. Never keep one across a co_await:
// the suspended frame would leave its scope to whoever runs next.
class ScopeGuard {
public:
  explicit ScopeGuard(std::shared_ptr<detail::ScopeState> scope) : previous_(detail::AmbientScope()) {
    detail::SetAmbientScope(std::move(scope));
  }
  explicit ScopeGuard(const ScopeRef& scope) : ScopeGuard(scope.State()) {}
  ~ScopeGuard() { detail::SetAmbientScope(std::move(previous_)); }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
  std::shared_ptr<detail::ScopeState> previous_;
};

// The owner of a span of work: coroutines, tweens and event handlers started while it is
// the ambient scope belong to it. When it ends (End, or the owner goes), none of that work
// acts again: waits end as cancelled at the next scheduler step, tweens stop without
// callbacks, handlers are skipped, new coroutines never start, and whatever still lives
// a frame later is destroyed.
class WorkScope {
public:
  // A child of `parent`, the ambient scope by default.
  explicit WorkScope(std::string name, bool bindsHandlers = true, ScopeRef parent = ScopeRef::Current());
  ~WorkScope() { End(); }
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

  void End();
  bool Ended() const { return state_->Ended(); }
  ScopeRef Ref() const { return ScopeRef(state_); }
  const std::string& Name() const { return state_->name; }

  // Calls `fn` with this scope as the ambient one and gives back what it returns, so a
  // coroutine it makes belongs to the scope.
  template <class Fn> decltype(auto) Run(Fn&& fn) const {
    ScopeGuard guard(state_);
    return std::forward<Fn>(fn)();
  }

private:
  std::shared_ptr<detail::ScopeState> state_;
};

} // namespace engine
