/*
 * Answers cancellation by pull: a linked state holds its parents and asks them, recursively, each
 * time it is queried.
 */
#include "engine/async/CancellationToken.h"

#include "engine/async/Task.h"

namespace engine {

bool detail::CancelState::IsCancelled() const {
  if (cancelled) return true;
  for (const auto& parent : parents) {
    if (parent->IsCancelled()) return true;
  }
  return false;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource source;
  for (const auto& token : tokens) {
    // Default tokens have no state and are skipped, so linking only those gives a source that is
    // cancelled by its own Cancel alone.
    if (token.state_) source.state_->parents.push_back(token.state_);
  }
  return source;
}

} // namespace engine
