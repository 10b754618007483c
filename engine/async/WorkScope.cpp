/*
 * Keeps the ambient scope and a running count of scope endings, both shared by the whole program.
 * Ending a scope only sets its flag and raises the count; waits find the flag when they are next
 * stepped, and the scheduler compares counts to decide on a sweep.
 */
#include "engine/async/WorkScope.h"

namespace engine {
namespace detail {
namespace {
std::shared_ptr<ScopeState>& Ambient() {
  static std::shared_ptr<ScopeState> scope;
  return scope;
}
std::uint64_t g_endCount = 0;
} // namespace

const std::shared_ptr<ScopeState>& AmbientScope() { return Ambient(); }
void SetAmbientScope(std::shared_ptr<ScopeState> scope) { Ambient() = std::move(scope); }

std::shared_ptr<ScopeState> BindingScope() {
  for (std::shared_ptr<ScopeState> s = Ambient(); s; s = s->parent) {
    if (s->bindsHandlers) return s;
  }
  return nullptr;
}

std::uint64_t ScopeEndCount() { return g_endCount; }
void NoteScopeEnded() { ++g_endCount; }
} // namespace detail

WorkScope::WorkScope(std::string name, bool bindsHandlers, ScopeRef parent)
    : state_(std::make_shared<detail::ScopeState>()) {
  state_->name = std::move(name);
  state_->parent = parent.State();
  state_->bindsHandlers = bindsHandlers;
}

void WorkScope::End() {
  // Tests its own flag, not Ended(), so a child whose parent ended first still counts its own end,
  // once.
  if (state_->ended) return;
  state_->ended = true;
  detail::NoteScopeEnded();
}

} // namespace engine
